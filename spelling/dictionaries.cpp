/*
 * Turns a language code of the game, or the argument of --dictionary, into a pair of Hunspell
 * files on disk. A code becomes dictionary names through a fixed table, and each name is probed in
 * the folders the caller passes in; DictionaryFolders gives the platform's list. An argument is
 * either a path to a .dic or a single name probed the same way. A result is returned only when
 * both the .dic and the .aff were found as regular files; failing that, ESpellingError carries the
 * facts for the message. The files' contents are not read here.
 */
#include "spelling/dictionaries.h"

#include "codepage/codepage.h"
#include "spelling/errors.h"

#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vorlix::spelling {

namespace {

// Codes must be in capitals, because DictionaryNamesOf compares them with the upper-cased input.
// Names stand in order of preference, with "" filling an unused second slot.
struct TLanguageDictionaries {
  std::string_view Codes;  // the game's codes, separated by '/'
  std::array<std::string_view, 2> Names;
};

constexpr TLanguageDictionaries Table[] = {
    {"ENG", {"en_US", "en_GB"}}, {"GER/DEU", {"de_DE", ""}}, {"FRE/FRA", {"fr_FR", ""}},
    {"ITA", {"it_IT", ""}},      {"SPA/ESP", {"es_ES", ""}}, {"SWE", {"sv_SE", ""}},
    {"DUT/NLD", {"nl_NL", ""}},  {"DAN", {"da_DK", ""}},     {"NOR", {"nb_NO", ""}},
    {"FIN", {"fi_FI", ""}},      {"POL", {"pl_PL", ""}},     {"CZE/CSY/CES", {"cs_CZ", ""}},
    {"HUN", {"hu_HU", ""}},      {"RUS", {"ru_RU", ""}},     {"POR", {"pt_PT", ""}},
    {"BRA", {"pt_BR", ""}},      {"GRE/ELL", {"el_GR", ""}}, {"TUR", {"tr_TR", ""}},
};

// Keyed by dictionary name: a name added to Table needs a row here too, or the message will say
// that Debian has no package for it.
constexpr std::pair<std::string_view, std::string_view> Packages[] = {
    {"en_US", "hunspell-en-us"}, {"en_GB", "hunspell-en-gb"}, {"de_DE", "hunspell-de-de"},
    {"fr_FR", "hunspell-fr"},    {"it_IT", "hunspell-it"},    {"es_ES", "hunspell-es"},
    {"sv_SE", "hunspell-sv"},    {"nl_NL", "hunspell-nl"},    {"da_DK", "hunspell-da"},
    {"nb_NO", "hunspell-no"},    {"pl_PL", "hunspell-pl"},    {"cs_CZ", "hunspell-cs"},
    {"hu_HU", "hunspell-hu"},    {"ru_RU", "hunspell-ru"},    {"pt_PT", "hunspell-pt-pt"},
    {"pt_BR", "hunspell-pt-br"}, {"el_GR", "hunspell-el"},    {"tr_TR", "hunspell-tr"},
};

// With the error_code overload a missing or unreachable path counts as no file instead of
// throwing. Symbolic links are followed.
bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Going through u8string makes the path read the bytes as UTF-8; a plain std::string would be
// taken in the system's narrow encoding on Windows.
std::filesystem::path Utf8Path(const std::string& text) { return std::u8string(text.begin(), text.end()); }

// The .aff beside a .dic; raises when it is missing.
TDictionary WithAffix(std::string name, const std::filesystem::path& dic) {
  std::filesystem::path aff = dic;
  aff.replace_extension(".aff");
  if (!IsFile(aff)) {
    TSpellingErrorFacts f;
    f.Kind = TSpellingErrorKind::AffixFileMissing;
    f.File = PathText(aff);
    throw ESpellingError(std::move(f));
  }
  return {std::move(name), dic, aff};
}

// NAME in one folder, in the spellings LibreOffice's packs use too.
std::optional<TDictionary> InFolder(const std::string& name, const std::filesystem::path& folder) {
  // For "de_DE" this is "de", so the stems tried are de_DE, de_DE_frami and de. A name without '_'
  // gives itself.
  const std::string language = name.substr(0, name.find('_'));
  for (const std::string& stem : {name, name + "_frami", language}) {
    const auto dic = folder / Utf8Path(stem + ".dic");
    std::filesystem::path aff = dic;
    aff.replace_extension(".aff");
    // A .dic without its .aff is passed over and the search goes on, where WithAffix would raise.
    // The result keeps the name asked for, even when the file found is de.dic.
    if (IsFile(dic) && IsFile(aff)) return TDictionary{name, dic, aff};
  }
  return std::nullopt;
}

std::vector<std::string> FolderTexts(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::string> texts;
  for (const auto& f : folders) texts.push_back(PathText(f));
  return texts;
}

#ifdef _WIN32
std::filesystem::path ProgramFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A return value equal to the buffer size means the path was cut off, so only a smaller one is
    // accepted. Otherwise the buffer doubles from 260 up to 33280 characters, and after that an
    // empty path tells DictionaryFolders to leave this folder out.
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer).parent_path();
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

// LibreOffice keeps a dictionary pack per language in share\extensions\dict-xx.
void AddLibreOffice(std::vector<std::filesystem::path>& folders, const wchar_t* variable) {
  const wchar_t* value = _wgetenv(variable);
  if (!value || !*value) return;
  const auto extensions = std::filesystem::path(value) / L"LibreOffice" / L"share" / L"extensions";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(extensions, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().wstring();
    if (name.starts_with(L"dict-") && it->is_directory(ec)) folders.push_back(it->path());
  }
}
#endif

}  // namespace

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<std::string> DictionaryNamesOf(std::string_view code) {
  const std::string upper = UpperAscii(std::string(code));
  for (const auto& entry : Table) {
    std::string_view codes = entry.Codes;
    // Compares whole codes between the slashes, so "DE" does not match "DEU". For "deu" against
    // "GER/DEU": at 0 the piece is "GER", then at 4 no further '/' is found, end becomes 7 and the
    // piece "DEU" matches. After the last piece, at is size + 1, which ends the loop.
    for (std::size_t at = 0; at <= codes.size();) {
      const std::size_t end = std::min(codes.find('/', at), codes.size());
      if (codes.substr(at, end - at) == upper) {
        std::vector<std::string> names;
        for (const auto n : entry.Names)
          if (!n.empty()) names.emplace_back(n);
        return names;
      }
      at = end + 1;
    }
  }
  return {};
}

std::string DebianPackageOf(std::string_view name) {
  for (const auto& [n, package] : Packages)
    if (n == name) return std::string(package);
  return {};
}

std::vector<std::filesystem::path> DictionaryFolders() {
#ifdef _WIN32
  std::vector<std::filesystem::path> folders;
  if (const auto program = ProgramFolder(); !program.empty())
    folders.push_back(program / std::string(BundledFolderName));
  AddLibreOffice(folders, L"ProgramFiles");
  AddLibreOffice(folders, L"ProgramFiles(x86)");
  return folders;
#else
  return {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"};
#endif
}

TDictionary FindDictionaryFor(std::string_view code, const std::vector<std::filesystem::path>& folders) {
  const auto names = DictionaryNamesOf(code);
  // Names are the outer loop, so preference beats folder order: en_US in the last folder wins over
  // en_GB in the first. An unknown code has no names and goes straight to the error.
  for (const auto& name : names)
    for (const auto& folder : folders)
      if (auto found = InFolder(name, folder)) return *found;
  TSpellingErrorFacts f;
  f.Kind = TSpellingErrorKind::NoDictionary;
  f.Language = std::string(code);
  f.Names = names;
  f.Folders = FolderTexts(folders);
  // Suggests the package of the preferred name only; for a code without names Package stays empty.
  if (!names.empty()) f.Package = DebianPackageOf(names.front());
  throw ESpellingError(std::move(f));
}

TDictionary DictionaryOfArgument(const std::string& argument, const std::vector<std::filesystem::path>& folders) {
  const auto path = Utf8Path(argument);
  // The extension alone decides, in either case: "de_DE.DIC" is a path, while "de_DE" is a name
  // for the folders.
  const bool isFile = LowerAscii(PathText(path.extension())) == ".dic";
  if (isFile) {
    if (!IsFile(path)) {
      TSpellingErrorFacts f;
      // Something that exists but is no regular file, such as a folder named x.dic, gets its own
      // kind.
      f.Kind = std::filesystem::exists(path) ? TSpellingErrorKind::NotAFile : TSpellingErrorKind::Unreadable;
      f.File = argument;
      throw ESpellingError(std::move(f));
    }
    return WithAffix(PathText(path.stem()), path);
  }
  for (const auto& folder : folders)
    if (auto found = InFolder(argument, folder)) return *found;
  TSpellingErrorFacts f;
  f.Kind = TSpellingErrorKind::DictionaryNotFound;
  f.Value = argument;
  f.Folders = FolderTexts(folders);
  throw ESpellingError(std::move(f));
}

}  // namespace vorlix::spelling
