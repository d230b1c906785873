/*
 * Decides from existing texts whether a bare LF should become CR LF: BreaksWithCrLf takes a vote
 * over a whole table, and RestoreBreaks rewrites a single text, falling back on the language's
 * habit last.
 */
#include "textutil/linebreaks.h"

namespace vorlix::formats {

namespace {

bool HasCrLf(std::string_view text) { return text.find("\r\n") != std::string_view::npos; }

}  // namespace

std::size_t FindBareLf(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return k;
  return std::string_view::npos;
}

bool BreaksWithCrLf(const TTextTable& table) {
  int crLf = 0, bare = 0;
  for (int s = 0; s < table.TextCount; ++s) {
    const std::string_view text = table.Texts[s].Text;
    // A text mixing both kinds counts as bare; a tie, such as 0 to 0 in an empty table, gives
    // false.
    if (HasBareLf(text)) ++bare;
    else if (HasCrLf(text)) ++crLf;
  }
  return crLf > bare;
}

std::string RestoreBreaks(std::string text, std::string_view current, std::string_view reference, bool& restored,
                          bool languageCrLf) {
  restored = false;
  // Only a text broken by bare LF alone: one CR LF in it says the breaks were meant as given.
  if (text.find('\n') == std::string::npos || HasCrLf(text)) return text;
  const bool currentBreaks = current.find('\n') != std::string_view::npos;
  const bool referenceBreaks = reference.find('\n') != std::string_view::npos;
  if (currentBreaks || referenceBreaks) {
    const std::string_view model = currentBreaks ? current : reference;
    if (!HasCrLf(model) || HasBareLf(model)) return text;
  } else if (!languageCrLf) {
    return text;
  }
  std::string out;
  out.reserve(text.size() + 16);
  for (const char c : text) {
    // Each LF here is bare, since a text with CR LF has returned above: "a\nb" becomes "a\r\nb".
    if (c == '\n') out += '\r';
    out += c;
  }
  restored = true;
  return out;
}

}  // namespace vorlix::formats
