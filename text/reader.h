#pragma once
// Reading the keys file and a language file into the text table.

#include "install/languagefiles.h"
#include "files/fileio.h"
#include "text/table.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

using TAddKey = std::function<void(std::string_view key)>;

// Reads the offset table at the start of a file's bytes: 32-bit words until
// the read position equals the first word. Word k goes to table.Texts[k].Offset.
// Returns the number of words. A table longer than MaxTexts raises
// TooManyEntries without storing past the last slot.
int ReadOffsetTable(std::string_view bytes, TTextTable& table, const std::string& path);

// Takes the keys from a keys file's bytes: sets TextCount, each slot's Key,
// OrigIndex and Offset, and calls addKey with each key right after it is
// taken. `keysPath` names the file in errors. The first fault raises
// EFileError and leaves the table partly filled.
void LoadKeys(TTextTable& table, std::string_view keys, const std::string& keysPath, const TAddKey& addKey);

// Takes the texts of slots 0 .. TextCount-1 from a language file's bytes,
// which must hold as many entries as the keys; sets Text and Offset.
void LoadTexts(TTextTable& table, std::string_view texts, const std::string& textsPath);

// The whole of one of the game's text files. A file longer than its offsets
// can address (MaxLanguageFileSize) is refused by its size, before a byte is
// read, as FileTooLarge.
std::string ReadGameFile(TFileSystem& fs, const std::string& path, TFileIdentity* identity = nullptr);

// Reads the keys file, takes its keys, then reads the language file and takes its texts.
// With `textsRead`, the identity of the language file read is put there.
void LoadLanguageFiles(TTextTable& table, const std::string& keysPath, const std::string& textsPath,
                       const TAddKey& addKey, TFileSystem& fs = SystemFiles(), TFileIdentity* textsRead = nullptr);

// The keys file and the language file of `files`, read through `fs`. A code
// that could name a file outside the Text folder is refused first. A save of
// the language that a kill cut short is the caller's to settle before
// (FinishInterruptedLanguageSave): the files are then a pair again.
void LoadLanguage(TTextTable& table, const TLanguageFiles& files, const TAddKey& addKey,
                  TFileSystem& fs = SystemFiles(), TFileIdentity* textsRead = nullptr);

}  // namespace vorlix
