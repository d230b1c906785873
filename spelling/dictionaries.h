#pragma once
// Which Hunspell dictionary spells a language of the game, and where it is:
// the system's folders on Linux; on Windows the folder beside the program
// (the zip and the installer bring the dictionaries there) and an installed
// LibreOffice's.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::spelling {

// A dictionary's two files: the words (.dic) and their affix rules (.aff).
struct TDictionary {
  std::string Name;  // "de_DE", or the file's stem for a file given
  std::filesystem::path Dic, Aff;
};

// The dictionaries that spell a language code of the game, best first
// (ENG: en_US, then en_GB); empty for a code without one.
std::vector<std::string> DictionaryNamesOf(std::string_view code);

// The Debian package that brings a dictionary ("hunspell-de-de"); "" where
// Debian has none.
std::string DebianPackageOf(std::string_view name);

// Where dictionaries are looked for, in that order; folders that do not
// exist included (a message names them all).
std::vector<std::filesystem::path> DictionaryFolders();

// The folder beside the program that the Windows packages fill.
inline constexpr std::string_view BundledFolderName = "dictionaries";

// The first of `names` in the first folder that holds it (NAME.dic with
// NAME.aff; LibreOffice's NAME_frami and the bare language "fr" too).
// Raises ESpellingError NoDictionary naming `code`.
TDictionary FindDictionaryFor(std::string_view code, const std::vector<std::filesystem::path>& folders);

// What --dictionary names: a file NAME.dic (a path, UTF-8, ending in .dic)
// with its .aff beside it, or a dictionary's name looked for in `folders`.
TDictionary DictionaryOfArgument(const std::string& argument, const std::vector<std::filesystem::path>& folders);

// A path as UTF-8, for messages.
std::string PathText(const std::filesystem::path& path);

}  // namespace vorlix::spelling
