/*
 * Cuts the text first and converts it afterwards, so the limit counts characters and not UTF-8
 * bytes.
 */
#include "formats/visibletext.h"

#include "install/codepage.h"

namespace vorlix::formats {

std::string OneLineText(std::string_view cp1252, std::size_t maxChars) {
  std::string out;
  // Every byte is one character in Windows-1252.
  const bool cut = cp1252.size() > maxChars;
  // The "…" takes one place: 10 characters with a limit of 5 give 4 and the "…".
  const std::string_view shown = cut ? cp1252.substr(0, maxChars > 0 ? maxChars - 1 : 0) : cp1252;
  for (const char ch : shown) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x01 && c < 0x20) AppendControlPicture(out, c);
    else AppendCp1252AsUtf8(out, std::string_view(&ch, 1));
  }
  if (cut) out += "\xE2\x80\xA6";  // …
  return out;
}

}  // namespace vorlix::formats
