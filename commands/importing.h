#pragma once
// Import: texts from an exchange file put into a language of the game, which
// is then saved. Split in two so that a caller can show or check the result
// before anything is written.

#include "commands/formattable.h"
#include "commands/applychanges.h"
#include "exchange/csv.h"
#include "commands/entrychecks.h"
#include "text/filestamp.h"
#include "text/table.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

struct TImportRequest {
  explicit TImportRequest(const TCodePage& codePage) : CodePage(codePage) {}
  TCodePage CodePage;      // the code page of the run: the language's texts are in it
  std::string InstallDir;
  std::string Code;        // in the code page of names
  std::string SourceCode;  // the reference language for the line-break rule; empty: ENG when the game has it
  std::string InputName;   // the input as the user named it, for errors
  std::string FileName;    // the input's file name, for the language it names; empty for a pipe
  TFormat Format = TFormat::Csv;
  TCsvEncoding Encoding;  // nothing: UTF-8
  TConflictRule Conflicts = TConflictRule::Refuse;
  std::string ConfirmedLanguage;  // the language the user says the file holds (code page of names), or ""
  bool IgnoreStart = false;       // take every text as given, as from a file without the record of its start
  bool OnlyTranslated = false;  // XLIFF: pass over units whose state says they are not done
};

struct TImport {
  TLanguageStamp Loaded;              // the game's files as they were read
  std::unique_ptr<TTextTable> Table;  // the language with the changes applied
  TApplied Applied;
  int Untranslated = 0;  // PO: messages with an empty msgstr, left alone
  int Fuzzy = 0;         // PO: messages marked fuzzy, left alone
  TChangedChecks Checks;  // what check says about the changed entries
  int NotDone = 0;       // XLIFF with OnlyTranslated: units not done, left alone
  // --language took a file of another language: its records of where the
  // texts started are that language's, no base for this one, so every text
  // was taken as given.
  bool OtherLanguage = false;
  // Changed entries (file positions) whose new text differs from the old
  // only by "?" where the old had a character beyond ASCII: letters lost by
  // a program that saved the file in a code page without them.
  std::vector<int> QuestionMarks;
  // Changed entries whose printf placeholders the import made other than
  // the reference's (they differ from the reference's and from the old
  // text's): the game's printf would read a value of the wrong kind.
  std::vector<int> PlaceholdersChanged;
};

// True when `now` differs from `before` only in places where `now` has "?"
// and `before` a byte beyond ASCII (and in at least one).
bool OnlyQuestionMarksFor(std::string_view before, std::string_view now);

// Loads the language as the editor does, then takes the input from
// `readInput` (called once, after the game's files are read, so that the
// guard of SaveImport also covers the time the input takes to arrive) and
// applies its changes (ApplyChanges: conflicts as the request's rule says;
// under TConflictRule::Refuse the caller must not save while there are
// any). Writes nothing. Raises EPlacedError naming the input when it holds
// another language than the request's (RefuseOtherLanguage),
// EImportProblems listing everything wrong with it, or EFileError for the
// game's files.
TImport ReadImport(const TImportRequest& request, const std::function<std::string()>& readInput);

// The language `code` of the game in `installDir` into import.Table and its
// stamp into import.Loaded, as a command that changes it reads it: a save a
// kill cut short is settled first, or its settling would count as another
// program's change; then the files are stamped and read.
void LoadForChanging(TImport& import, const std::string& installDir, const std::string& code);

// Saves the language unless another program changed its files since
// ReadImport read them (EChangedElsewhere).
void SaveImport(const TImport& import);

}  // namespace vorlix::formats
