#pragma once
// What can go wrong in finding and reading a dictionary or a word list: the
// facts, and one German text for each kind.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlix::spelling {

enum class TSpellingErrorKind {
  NoDictionary,          // none for the language in any folder
  DictionaryNotFound,    // the one named by --dictionary is nowhere
  AffixFileMissing,      // a .dic without its .aff beside it
  NotAFile,              // a folder, a device or a pipe where a file is wanted
  Unreadable,            // cannot be opened or read
  TooLarge,              // beyond what is accepted of such a file
  UnknownEncoding,       // an .aff whose SET names an encoding we do not know
  BrokenUtf8,            // a word list line that is not UTF-8
  WordTooLong,           // a word list line beyond MaxWordBytes
  TooManyWords,          // a word list beyond MaxListWords
};

struct TSpellingErrorFacts {
  TSpellingErrorKind Kind = TSpellingErrorKind::Unreadable;
  std::string File;                  // UTF-8; empty where no file is concerned
  int Line = 0;                      // counted from 1; 0 for none
  std::string Language;              // the game's language code (NoDictionary)
  std::vector<std::string> Names;    // the dictionaries looked for
  std::vector<std::string> Folders;  // where they were looked for (UTF-8)
  std::string Package;               // the Debian package that brings one; may be empty
  std::string Value;                 // the --dictionary given, an encoding's name
  std::int64_t Size = 0, Bound = 0;  // TooLarge
};

// The German text of the facts (without the file and line, which the caller places).
std::string SpellingErrorText(const TSpellingErrorFacts& facts);

class ESpellingError : public std::runtime_error {
public:
  explicit ESpellingError(TSpellingErrorFacts facts);
  const TSpellingErrorFacts& Facts() const noexcept { return facts_; }

private:
  TSpellingErrorFacts facts_;
};

}  // namespace vorlix::spelling
