/*
 * Decides which code page a language's texts are in by trying three sources in turn: one named by
 * the user, Windows-1252 for Western codes, then the run's. Codes are put in capitals on both
 * storing and looking up, so their case never matters.
 */
#include "codepage/languagecodepages.h"

#include <algorithm>
#include <array>

namespace vorlix {

bool IsWesternLanguage(std::string_view code) {
  static constexpr std::array<std::string_view, 16> western = {"BRA", "DAN", "DEU", "DUT", "ENG", "ESP", "FIN", "FRA",
                                                                "FRE", "GER", "ITA", "NLD", "NOR", "POR", "SPA", "SWE"};
  const std::string upper = UpperAscii(std::string(code));
  return std::find(western.begin(), western.end(), upper) != western.end();
}

void TLanguageCodePages::Set(const std::string& code, const TCodePage& codePage) {
  // A second call for the same code replaces the first.
  named_.insert_or_assign(UpperAscii(code), codePage);
}

TCodePage TLanguageCodePages::Of(std::string_view code) const {
  const std::string upper = UpperAscii(std::string(code));
  if (const auto it = named_.find(upper); it != named_.end()) return it->second;
  if (IsWesternLanguage(upper)) return TCodePage::Windows1252();
  return run_;
}

// Stays true when the named code page happens to equal the run's.
bool TLanguageCodePages::OwnCodePage(std::string_view code) const {
  return named_.contains(UpperAscii(std::string(code))) || IsWesternLanguage(code);
}

}  // namespace vorlix
