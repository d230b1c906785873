#pragma once
// Control bytes of the game's texts as Unicode control pictures (U+2401 for
// byte 0x01 … U+241F for 0x1F): PO, workbooks and one-line previews show
// them so. Windows-1252 has no control pictures, so a reader can map them
// back without loss.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlix::formats {

// UTF-8 of a control picture: E2 90 80+c.
inline constexpr unsigned char PictureLead1 = 0xE2, PictureLead2 = 0x90;

// Appends the picture of control byte c (0x01..0x1F) as UTF-8.
inline void AppendControlPicture(std::string& out, unsigned char c) {
  out += static_cast<char>(PictureLead1);
  out += static_cast<char>(PictureLead2);
  out += static_cast<char>(0x80 + c);
}

// A text on one line for a terminal, UTF-8: every control byte, the line
// breaks CR and LF included, as its picture ("Zeile 1␍␊Zeile 2"), and
// shortened to `maxChars` characters with "…" at the end when it is longer.
std::string OneLineText(std::string_view cp1252, std::size_t maxChars);

}  // namespace vorlix::formats
