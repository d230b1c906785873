#pragma once
// Saving a language into the game's language file and wide language file.

#include "install/languagefiles.h"
#include "files/fileio.h"
#include "text/table.h"
#include "files/transaction.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vorlix {

// The language file for the table, in file order: the offset table, then
// each text zero-terminated; `wide` widens every byte to a 16-bit unit.
// Handed to `put` in pieces of about 1 MiB. Sets each slot's Offset to its
// string's position.
void WriteLanguageFile(TTextTable& table, bool wide, const TPut& put);
// The same bytes at once.
std::string BuildLanguageFile(TTextTable& table, bool wide);

// The largest file the 32-bit offsets can address: every byte of it at a
// position a signed 32-bit integer holds.
inline constexpr std::int64_t MaxLanguageFileSize = 0x7FFFFFFF;

// Raises TooLarge, naming the first entry that would end beyond
// MaxLanguageFileSize in either file (the wide one is twice as long), before
// anything is written.
void RefuseUnaddressable(const TTextTable& table);

// Called right before a save replaces the first of its files; raising there
// leaves both files as they were (see TFileTransaction::BeforeReplace).
using TBeforeReplace = std::function<void()>;

// Writes "text.CODE" and then "unicodeText.CODE" at the given paths as one
// transaction: on any failure both files stay as they were and the first
// error is raised. First finishes a save of the same files that a kill cut
// short (a journal it cannot apply stops the save, as ForeignJournal), and
// removes stale temporaries in the folder of textsPath (the Text folder,
// never one a link leads to). With `textWas` and `wideWas` (the files as
// the caller read them) exactly those files are replaced, or Replaced is
// raised.
void SaveLanguageFiles(TTextTable& table, const std::string& textsPath, const std::string& widePath,
                       TFileSystem& fs = SystemFiles(), const TBeforeReplace& beforeReplace = {},
                       const TFileIdentity* textWas = nullptr, const TFileIdentity* wideWas = nullptr);

// The language of `files`; a code that could name a file outside the Text
// folder is refused first.
void SaveLanguage(TTextTable& table, const TLanguageFiles& files, TFileSystem& fs = SystemFiles(),
                  const TBeforeReplace& beforeReplace = {}, const TFileIdentity* textWas = nullptr,
                  const TFileIdentity* wideWas = nullptr);

// Finishes a save of the language that a kill cut short
// (FinishInterruptedSave), through a layer that may write. The step every
// command takes before it stamps or reads a language, those that only read
// included; nothing happens for a code that could name a file outside the
// Text folder. A journal it leaves alone is said through the notice (see
// SetJournalNotice) and in the result; the files are then read as they are.
TSettled FinishInterruptedLanguageSave(const TLanguageFiles& files, TFileSystem& fs = SystemFiles());
// The same before a language is read to be changed: a journal left alone
// raises ForeignJournal, naming it, since the save would have to write over it.
void SettleLanguageForChanging(const TLanguageFiles& files, TFileSystem& fs = SystemFiles());

// Told of each journal the settling of a reading step leaves alone (its
// path and why), so that the program can say it where its user reads:
// vorlix-cli on standard error. Without one nothing is said.
using TJournalNotice = std::function<void(const std::string& journal, TJournalDoubt doubt)>;
void SetJournalNotice(TJournalNotice notice);

}  // namespace vorlix
