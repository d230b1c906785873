#pragma once
// Saving a language into the game's language file and wide language file.

#include "fileio.h"
#include "table.h"

#include <string>

namespace vorlix {

// The bytes of a language file for the table, in file order: the offset
// table, then each text zero-terminated; `wide` widens every byte to a
// 16-bit unit. Sets each slot's Offset to its string's position.
std::string BuildLanguageFile(TTextTable& table, bool wide);

// Writes "text.CODE" and then "unicodeText.CODE" of the game in installDir.
// Both files are written to temporaries in the Text folder and replace the
// originals only when both are complete and on the disk; on any failure the
// originals stay as they were and the first error is raised.
void SaveLanguage(TTextTable& table, const std::string& installDir, const std::string& code,
                  TFileSystem& fs = SystemFiles());

// The program's table and installation folder.
void SaveLanguage(const std::string& code);

}  // namespace vorlix
