#pragma once
// Errors of the text files. They carry facts (kind, file, entry, offset);
// the German text is derived from the kind in ErrorText() alone.

#include "install/errors.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace vorlix {

enum class TErrorKind {
  NotFound,          // the file itself is missing
  PathNotFound,      // a folder on the way is missing
  TooManyOpenFiles,
  AccessDenied,      // refused, read-only, read-only file system
  InUse,             // another program holds the file open (Windows: sharing or lock violation)
  ReadPastEnd,       // fewer bytes than asked for, or an offset outside the file
  DiskFull,          // fewer bytes written than asked for
  TooManyEntries,    // an offset table longer than the table's capacity
  CountMismatch,     // language file and keys file differ in their entry count
  TooLarge,          // a file the 32-bit offsets cannot address; Entry is the first text beyond
  FileTooLarge,      // a file to be read that is longer than its 32-bit offsets can address
  NotRegularFile,    // a device or a pipe where a file was expected
  AlreadyExists,     // a file that must be new exists already
  TooManyLinks,      // symbolic links that lead in a circle or too deep
  Replaced,          // the file was swapped for another (or a link) after it was read
  ForeignLink,       // a link whose owner is neither ours nor that of what it names
  LinkToNothing,     // a link that names no file, where a save would have to make one
  ForeignJournal,    // a journal settling left alone lies where a save must write its own; Code is its TJournalDoubt
  IoError,           // any other system error, with its number
};

struct TErrorFacts {
  TErrorKind Kind = TErrorKind::IoError;
  int Code = 0;            // system error number for IoError
  std::string Path;        // the file concerned, as the program named it
  std::optional<int> Entry;            // entry index, where one is concerned
  std::optional<std::int64_t> Offset;  // byte position, where one is concerned
  int Count = 0;           // CountMismatch: entries in the language file
  int Expected = 0;        // CountMismatch: entries in the keys file
};

// Why settling left a journal alone.
enum class TJournalDoubt {
  NotAFile,      // a folder, a pipe, a link
  Unreadable,
  NotOurs,       // not a whole journal of this program (damaged, too large, another version)
  OtherFiles,    // it names other files than the language's, or names them by a path
  OtherOwner,    // another user wrote it
  FilesChanged,  // the files it names are not those its save wrote
  ForeignLink,   // a language file is a link of another user
};

// The reason in German, e.g. "es gehört einem anderen Benutzer".
std::string JournalDoubtText(TJournalDoubt doubt);
// What a command says of a journal it left alone, naming it by `shownPath`.
std::string ForeignJournalNotice(const std::string& shownPath, TJournalDoubt doubt);

// The German text for a kind, without the file name, e.g. "Datei nicht gefunden".
std::string ErrorText(const TErrorFacts& facts);

// The text with the file's path after it, as what() holds it.
std::string FileErrorMessage(const TErrorFacts& facts);

class EFileError : public EWithFacts<TErrorFacts, FileErrorMessage> {
public:
  using EWithFacts::EWithFacts;
  const std::string& Path() const noexcept { return Facts().Path; }
};

[[noreturn]] void ThrowFileError(TErrorKind kind, const std::string& path, int code = 0);

// The German text of any exception. The program's own carry theirs (an
// EFileError its kind's, without the path); what the standard library or
// another library raises, in English or in no words at all, gets one of
// ours: out of memory says so, a system error gives its number, anything
// else counts as a fault of the program.
std::string ErrorTextOf(const std::exception& error);
// The same for the exception being handled; call it inside a catch block
// only. Exceptions of no standard type count as faults of the program.
std::string CurrentErrorText();

// Where an offset or string went wrong, for messages of the command-line tool:
// "Eintrag 5, Byte 0x1a4". Empty when the error has no position.
std::string ErrorPlace(const TErrorFacts& facts);
// The German text with its place, where it has one: "… (Eintrag 5, Byte 0x1a4)".
std::string ErrorTextWithPlace(const TErrorFacts& facts);

}  // namespace vorlix
