/*
 * Builds the game's backslash paths and maps them to the file system the program runs on. Off
 * Windows, ToNativePath first tries the path as spelled and, if nothing is there, has MatchName
 * look up name after name. Drive letters are resolved through one Wine prefix shared by the whole
 * program, so SetWinePrefix has to run before the paths that depend on it are mapped.
 */
#include "install/paths.h"

#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vorlix {

// A folder that ends in a backslash gives a doubled separator here, which ToNativePath folds off
// Windows.
std::string TextFolderPath(const std::string& installDir) { return installDir + "\\Text"; }
std::string ListingPattern(const std::string& installDir) { return installDir + "\\Text\\text.*"; }
std::string KeysFilePath(const std::string& installDir) { return installDir + "\\Text\\text.dbg"; }

std::string LanguageFilePath(const std::string& installDir, const std::string& code) {
  return installDir + "\\Text\\text." + code;
}

std::string WideLanguageFilePath(const std::string& installDir, const std::string& code) {
  return installDir + "\\Text\\unicodeText." + code;
}

std::string ShownPath(const std::string& path) {
#ifdef _WIN32
  const char other = '/', own = '\\';
#else
  const char other = '\\', own = '/';
#endif
  std::string shown = path;
  std::replace(shown.begin(), shown.end(), other, own);
  return shown;
}

std::string DefaultWinePrefix() {
  // A variable that is set but empty counts as unset.
  if (const char* p = std::getenv("WINEPREFIX"); p && *p) return p;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.wine";
  return {};
}

namespace {

// The default is worked out at the first call; after that the environment is not read again.
std::string& ProgramWinePrefix() {
  static std::string prefix = DefaultWinePrefix();
  return prefix;
}

#ifndef _WIN32
// The entry of `folder` that `name` means, without regard to case.
std::string MatchName(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  // symlink_status does not follow links, so a link with a missing target still counts as an
  // existing name.
  if (fs::symlink_status(dir / name, ec).type() != fs::file_type::not_found && !ec) return name;
  std::vector<std::string> matches;
  const std::string wanted = UpperAscii(name);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (UpperAscii(entry) == wanted) matches.push_back(std::move(entry));
  }
  // Also the way out for a folder that is missing or cannot be read.
  if (matches.empty()) return name;
  // Directory order is arbitrary, so the smallest by bytes is taken: of "Text" and "TEXT", "TEXT"
  // wins.
  return *std::min_element(matches.begin(), matches.end());
}
#endif

}  // namespace

void SetWinePrefix(std::string prefix) { ProgramWinePrefix() = std::move(prefix); }
const std::string& WinePrefix() { return ProgramWinePrefix(); }
std::string ToNativePath(const std::string& path) { return ToNativePath(path, ProgramWinePrefix()); }

std::string ToNativePath(const std::string& path, [[maybe_unused]] const std::string& winePrefix) {
#ifdef _WIN32
  return path;
#else
  std::string base;
  std::string rest = path;
  const auto isSep = [](char c) { return c == '\\' || c == '/'; };
  // The colon must be followed by a separator or the end; "a:b" stays an ordinary relative name.
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) &&
      (rest.size() == 2 || isSep(rest[2]))) {
    // Setting bit 0x20 lower-cases the letter: 'C' (0x43) becomes 'c' (0x63), as the links in
    // dosdevices are named.
    const char drive = static_cast<char>(rest[0] | 0x20);
    base = winePrefix + "/dosdevices/" + drive + ":";
    rest = rest.substr(2);
  } else if (!rest.empty() && isSep(rest[0])) {
    base.push_back('/');  // not = "/": g++ 12 at -O3 warns of a restrict overlap there
  }
  // Names are in the system's code page in the program and UTF-8 on this file system.
  rest = NameToUtf8(rest);

  // Most paths name existing entries exactly: one look settles them.
  std::string direct = base;
  // With the prefix /home/a/.wine, "C:\Spiel\\Text" becomes
  // /home/a/.wine/dosdevices/c:/Spiel/Text.
  for (const char c : rest) {
    const char d = isSep(c) ? '/' : c;
    if (d != '/' || direct.empty() || direct.back() != '/') direct += d;
  }
  struct stat st {};
  if (!direct.empty() && ::lstat(direct.c_str(), &st) == 0) return direct;

  // Each name is matched in the folder resolved so far, so the names must be taken from left to
  // right.
  std::string out = base;
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && isSep(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !isSep(rest[j])) ++j;
    // Only separators were left, so a trailing one is dropped.
    if (j == i) break;
    std::string name = rest.substr(i, j - i);
    if (name != "." && name != "..") name = MatchName(out, name);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    i = j;
  }
  if (out.empty()) out.push_back('.');
  return out;
#endif
}

}  // namespace vorlix
