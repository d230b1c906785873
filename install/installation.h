#pragma once
// Finding the game and listing its languages.

#include "install/registry.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix {

inline constexpr char GameKey[] = "SOFTWARE\\EA Games\\Need For Speed Hot Pursuit 2";
inline constexpr char InstallDirValue[] = "Install Dir";
inline constexpr char GameNotFoundText[] =
    "NFS: Hot Pursuit 2 konnte auf Deinem System nicht gefunden werden!";

// Reads the game's installation folder from the registry into installDir,
// exactly as the registry holds it (in the code page of names). False when
// the game's key cannot be opened; raises EInstallError for a value that is
// not text.
bool FindInstallDir(TRegistry& registry, std::string& installDir);

// The game a run works on: its folder, in the code page of names, exactly
// as the registry holds it or the user gave it. Found once at the start and
// owned by the window, or handed to every command of vorlix-cli.
struct TGame {
  std::string Dir;
};

// The game for the program's start: a folder given by the user (UTF-8, as
// the command line gives it) comes before the registry. Nothing when the
// game is not found.
std::optional<TGame> FindGame(const std::optional<std::string>& givenDir);

// What keeps a folder from being a game folder: one with Text\text.dbg.
enum class TGameFolderFault {
  Missing,          // the folder is not there
  TextFolderGiven,  // it is the Text folder itself, not the folder above it
  KeysFileMissing,  // it has no Text\text.dbg
  TooLong,          // Windows: its path leaves no room for Text\text.dbg
};
// The fault of `dir` (in the code page of names), or nothing for a game folder.
std::optional<TGameFolderFault> GameFolderFault(const std::string& dir);
#ifdef _WIN32
// The longest path the file functions of Windows take.
inline constexpr std::size_t LongestPath = 259;
#endif

// The code a file name in the Text folder gives: its last three characters,
// a-z upper-cased.
std::string LanguageCodeOf(const std::string& fileName);

// The language codes of the Text folder, in the order a Windows listing gives:
// every entry named "text.*" without regard to case, DBG and NUM left out,
// neither sorted by code nor made unique.
std::vector<std::string> ListLanguages(const std::string& installDir);

// True when a code can stand in a file name without leaving the Text folder.
bool IsSafeLanguageCode(const std::string& code);

}  // namespace vorlix
