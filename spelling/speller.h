#pragma once
// One Hunspell dictionary, asked in the code page of the game's texts: each
// word is converted to the dictionary's own encoding and back, never
// assumed to be the same.

#include "codepage/codepage.h"
#include "spelling/dictionaries.h"
#include "spelling/dictionarytext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Hunspell;

namespace vorlix::spelling {

// What a dictionary's files may be: the largest of Debian's (pl_PL.dic,
// 4.5 MB; hu_HU.aff, 2 MB) many times over.
inline constexpr std::int64_t MaxDicBytes = std::int64_t{64} << 20;
inline constexpr std::int64_t MaxAffBytes = std::int64_t{32} << 20;
inline constexpr int MaxSuggestions = 5;

class TSpeller {
public:
  // Opens the dictionary; raises ESpellingError for files beyond the
  // bounds, that are no regular files, or whose encoding we do not know.
  explicit TSpeller(const TDictionary& dictionary);
  ~TSpeller();
  TSpeller(const TSpeller&) = delete;
  TSpeller& operator=(const TSpeller&) = delete;

  const TDictionary& Dictionary() const { return dictionary_; }
  const TDictionaryText& Encoding() const { return text_; }

  // The team's own words (UTF-8), known from now on; a word the
  // dictionary's encoding cannot hold is known in the texts as written.
  void AddWords(const std::vector<std::string>& utf8Words, const TCodePage& codePage);

  // Whether a word of the texts (bytes in `codePage`) is spelt right; a
  // word whose letters the dictionary's encoding lacks is not. Each
  // distinct word is asked of Hunspell once.
  bool Knows(std::string_view word, const TCodePage& codePage);

  // Up to `max` suggestions in `codePage` (those the code page can hold).
  std::vector<std::string> Suggestions(std::string_view word, const TCodePage& codePage, int max = MaxSuggestions);

private:
  TDictionary dictionary_;
  std::unique_ptr<Hunspell> hunspell_;
  TDictionaryText text_;
  std::unordered_map<std::string, bool> known_;  // by the word as the texts hold it
  std::unordered_map<std::string, bool> own_;    // the team's words the dictionary cannot hold
  int codePageOfCache_ = 0;
};

}  // namespace vorlix::spelling
