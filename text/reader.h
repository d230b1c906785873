#pragma once
// Reading the keys file and a language file into the text table.

#include "fileio.h"
#include "table.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

using TAddKey = std::function<void(std::string_view key)>;

// The zero-terminated string at `offset` of a file's bytes, without its zero.
// Raises ReadPastEnd when the offset lies outside the file or no zero byte
// follows before its end. `path` and `entry` name the place in the error.
std::string ReadZString(std::string_view bytes, std::int64_t offset, const std::string& path, int entry);

// Reads the offset table at the start of a file's bytes: 32-bit words until
// the read position equals the first word. Word k goes to table.Texts[k].Offset.
// Returns the number of words. A table longer than MaxTexts raises
// TooManyEntries without storing past the last slot.
int ReadOffsetTable(std::string_view bytes, TTextTable& table, const std::string& path);

// Loads the keys file and the language file `code` of the game in
// `installDir` into `table`, calling addKey with each key right after it is
// read. Any failure raises EFileError and leaves the table partly filled.
void LoadLanguage(TTextTable& table, const std::string& installDir, const std::string& code,
                  const TAddKey& addKey, TFileSystem& fs = SystemFiles());

// The program's table and installation folder.
void LoadLanguage(const std::string& code, const TAddKey& addKey);

}  // namespace vorlix
