#include "install/installation.h"

#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/paths.h"

#include <algorithm>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace vorlix {

bool FindInstallDir(TRegistry& registry, std::string& installDir) {
  if (!registry.OpenKey(GameKey)) return false;
  struct TCloser {
    TRegistry& r;
    ~TCloser() { r.CloseKey(); }
  } closer{registry};
  installDir = registry.ReadString(InstallDirValue);
  return true;
}

std::optional<TGame> FindGame(const std::optional<std::string>& givenDir) {
  if (givenDir) {
    auto dir = Utf8ToName(*givenDir);
    if (!dir) ThrowInstallError(TInstallErrorKind::FolderNotAName, *givenDir, NameCodePage().Name());
    return TGame{*dir};
  }
  auto registry = SystemRegistry(WinePrefix());
  TGame game;
  if (!FindInstallDir(*registry, game.Dir)) return std::nullopt;
  return game;
}

namespace {

bool Exists(const std::string& path) {
#ifdef _WIN32
  return path.find('\0') == std::string::npos && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  struct stat st {};
  return path.find('\0') == std::string::npos && ::lstat(path.c_str(), &st) == 0;
#endif
}

}  // namespace

std::optional<TGameFolderFault> GameFolderFault(const std::string& dir) {
  const auto exists = [](const std::string& path) { return Exists(ToNativePath(path)); };
  if (exists(KeysFilePath(dir))) return std::nullopt;
#ifdef _WIN32
  // The folder may well be there; its files are out of reach.
  if (KeysFilePath(dir).size() > LongestPath) return TGameFolderFault::TooLong;
#endif
  if (dir.empty() || !exists(dir)) return TGameFolderFault::Missing;
  // An easy slip: the Text folder itself instead of the game's folder.
  if (exists(dir + "\\text.dbg")) return TGameFolderFault::TextFolderGiven;
  return TGameFolderFault::KeysFileMissing;
}

std::string LanguageCodeOf(const std::string& fileName) {
  return UpperAscii(fileName.size() > 3 ? fileName.substr(fileName.size() - 3) : fileName);
}

bool IsSafeLanguageCode(const std::string& code) {
  return code.find_first_of(std::string("\\/:\0", 4)) == std::string::npos;
}

namespace {

void AddCode(std::vector<std::string>& codes, const std::string& name) {
  std::string code = LanguageCodeOf(name);
  if (code != "DBG" && code != "NUM") codes.push_back(std::move(code));
}

}  // namespace

std::vector<std::string> ListLanguages(const std::string& installDir) {
  std::vector<std::string> codes;
  // The system would read the folder's name only up to a zero byte and list
  // another folder; no file can be opened under such a name either.
  if (installDir.find('\0') != std::string::npos) return codes;
#ifdef _WIN32
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileExA(ListingPattern(installDir).c_str(), FindExInfoStandard, &data,
                              FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return codes;
  do AddCode(codes, data.cFileName);
  while (FindNextFileA(h, &data));
  FindClose(h);
#else
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> names;  // upper-cased name, name
  std::error_code ec;
  const std::string folder = ToNativePath(TextFolderPath(installDir));
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Names are UTF-8 here and in the system's code page in the program.
    const std::string native = it->path().filename().string();
    auto name = Utf8ToName(native);
    std::string n = name ? *name : native;
    std::string upper = UpperAscii(n);
    if (upper.rfind("TEXT.", 0) == 0) names.emplace_back(std::move(upper), std::move(n));
  }
  // Windows lists a folder in case-blind name order (ties by the bytes); this
  // file system has no order.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) AddCode(codes, n.second);
#endif
  return codes;
}

}  // namespace vorlix
