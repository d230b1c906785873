/*
 * Finds which language a file belongs to by its name and stops an import into a different one
 * unless the user confirmed it.
 */
#include "exchange/filelanguage.h"

#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "codepage/codepage.h"

#include <string_view>

namespace vorlix::formats {

bool IsRecordableCode(std::string_view code) {
  if (code.empty() || code.size() > 16) return false;
  for (const char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// The first matching code in the list wins. "vorlix_de.csv" becomes VORLIX_DE and matches "de" at
// its end, after the underscore; a code in the middle is not found.
std::string LanguageInFileName(const std::string& path, const std::vector<std::string>& codes) {
  std::string_view name = path;
  if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  const std::string stem = UpperAscii(std::string(name));
  const auto apart = [](char c) { return c == '.' || c == '_' || c == '-' || c == ' '; };
  for (const auto& code : codes) {
    const std::string c = UpperAscii(code);
    if (c.empty() || c.size() > stem.size()) continue;
    if (stem == c) return code;
    // The stem is longer than the code here, since equality returned above, so the index stays
    // inside it.
    if (stem.starts_with(c) && apart(stem[c.size()])) return code;
    if (stem.ends_with(c) && apart(stem[stem.size() - c.size() - 1])) return code;
  }
  return {};
}

void RefuseOtherLanguage(const TFileLanguage& file, const std::string& target, const std::string& confirmed) {
  if (file.Code.empty()) return;
  const std::string mine = Cp1252ToUtf8(file.Code), theirs = Cp1252ToUtf8(target);
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::OtherLanguage);
  f.Name = mine;
  f.Other = theirs;
  f.Detail = file.How;
  // Checked before the target, so a wrong confirmation is refused even where file and target
  // agree.
  if (!confirmed.empty() && UpperAscii(confirmed) != UpperAscii(file.Code)) {
    f.Kind = TFormatErrorKind::OtherLanguageConfirmed;
    f.Other = Cp1252ToUtf8(confirmed);
    throw EPlacedError(std::move(f));
  }
  if (UpperAscii(file.Code) == UpperAscii(target) || !confirmed.empty()) return;
  throw EPlacedError(std::move(f));
}

}  // namespace vorlix::formats
