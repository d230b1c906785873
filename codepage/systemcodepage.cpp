/*
 * Settles the code page for a run's texts and names, and converts names with it. A number the user
 * gave goes through ParseCodePage, and ChosenCodePage asks the system only when it is handed none.
 * The name conversions bypass that choice and ask the system on each call.
 */
#include "codepage/systemcodepage.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vorlix {

namespace {

struct TLanguagePage {
  std::string_view Language;
  int CodePage;
};

// The languages whose Windows has another ANSI code page than 1252.
constexpr TLanguagePage kLanguagePages[] = {
    {"pl", 1250}, {"cs", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250},
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"sr", 1251}, {"mk", 1251},
    {"el", 1253},
    {"tr", 1254}, {"az", 1254},
    {"he", 1255},
    {"ar", 1256}, {"fa", 1256},
    {"lt", 1257}, {"lv", 1257}, {"et", 1257},
    {"vi", 1258},
    {"th", 874},
};

}  // namespace

int CodePageOfLocale(std::string_view locale) {
  // "pl_PL.UTF-8" is cut at the underscore to "pl" and gives 1250; "C" has no separator, stays
  // whole, matches no row and ends at 1252.
  const std::string language = LowerAscii(std::string(locale.substr(0, locale.find_first_of("_.@"))));
  for (const auto& l : kLanguagePages)
    if (l.Language == language) return l.CodePage;
  return 1252;
}

TCodePage SystemCodePage() {
#ifdef _WIN32
  if (const auto cp = TCodePage::Find(static_cast<int>(GetACP()))) return *cp;
  return TCodePage::Windows1252();
#else
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // The result of Find is dereferenced unchecked, so each number in kLanguagePages must be one
    // that Find knows. A variable set to an empty string counts as unset.
    if (value && *value) return *TCodePage::Find(CodePageOfLocale(value));
  }
  return TCodePage::Windows1252();
#endif
}

std::optional<TCodePage> ParseCodePage(std::string_view text) {
  std::string s = LowerAscii(std::string(text));
  for (const std::string_view prefix : {"windows-", "cp"})
    if (s.rfind(prefix, 0) == 0) {
      s.erase(0, prefix.size());
      break;
    }
  // At most four digits reach std::stoi, so it cannot overflow; "cp" alone leaves nothing and is
  // refused.
  if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return TCodePage::Find(std::stoi(s));
}

std::string UnknownCodePageText(std::string_view text) {
  return "Unbekannte Codepage \"" + std::string(text) + "\" (möglich: " + CodePagesOffered + ")";
}

TCodePage ChosenCodePage(const std::optional<TCodePage>& given) { return given ? *given : SystemCodePage(); }

TCodePage NameCodePage() { return SystemCodePage(); }

std::string NameToUtf8(std::string_view name) { return NameCodePage().ToUtf8(name); }

std::optional<std::string> Utf8ToName(std::string_view utf8, TEncodeFailure* failure) {
  return NameCodePage().FromUtf8(utf8, failure);
}

}  // namespace vorlix
