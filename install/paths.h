#pragma once
// The game's file names, built from the installation folder exactly as the
// registry holds it, with the backslash as separator. ToNativePath turns
// them into paths of this file system when a file is opened.

#include <string>

namespace vorlix {

std::string ListingPattern(const std::string& installDir);    // ...\Text\text.*
std::string TextFolderPath(const std::string& installDir);    // ...\Text
std::string KeysFilePath(const std::string& installDir);      // ...\Text\text.dbg
std::string LanguageFilePath(const std::string& installDir, const std::string& code);      // ...\Text\text.CODE
std::string WideLanguageFilePath(const std::string& installDir, const std::string& code);  // ...\Text\unicodeText.CODE

// A program path as messages show it: with the platform's one separator
// ("C:\Spiel\Text\text.ENG" on Windows, "/home/a/Spiel/Text/text.ENG"
// elsewhere), never a mix of both.
std::string ShownPath(const std::string& path);

// The Wine prefix whose drive links resolve "C:\..." paths on systems
// without drive letters: $WINEPREFIX, else ~/.wine.
std::string DefaultWinePrefix();

// Maps a program path to this file system. On Windows the path is returned
// unchanged. Elsewhere a drive letter goes through the prefix's
// dosdevices link, both separators are accepted (doubled ones too), and
// each name is matched without regard to case: the exact name when it
// exists, else the first of the entries equal but for case, in sorted
// order, else the name as given (for a file still to be created).
std::string ToNativePath(const std::string& path, const std::string& winePrefix);

// The path with the program's one Wine prefix (set at start, default above).
std::string ToNativePath(const std::string& path);
void SetWinePrefix(std::string prefix);
const std::string& WinePrefix();

}  // namespace vorlix
