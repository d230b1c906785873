#pragma once
// The Unicode control pictures U+2401..U+241F, which stand for the control
// bytes 0x01..0x1F in PO files and workbook cells: translation editors and
// spreadsheets drop or mangle the bytes themselves. No Windows code page has
// the pictures, so a text of the game loses nothing by the mapping.

#include "codepage/codepage.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace vorlix::formats {

// U+2420 SYMBOL FOR SPACE (UTF-8).
inline constexpr std::string_view SpacePicture = "\xE2\x90\xA0";

// Appends the picture of control byte `c` (0x01..0x1F) in UTF-8.
void AppendControlPicture(std::string& out, unsigned char c);

// The text with each control picture (and with `spaces` each U+2420) turned
// back into its byte; everything else stays as it stands.
std::string FromControlPictures(std::string_view utf8, bool spaces);

// A key for a message, UTF-8, in the run's code page as export writes it:
// a key from a file of others may hold any byte, and a control byte (an
// escape sequence, a zero that would cut the message short) shows as its
// picture, never reaching the terminal. The one rule for showing a key.
std::string ShownKey(std::string_view key, const TCodePage& codePage);
// The same for a key (or any word of a file) already in UTF-8.
std::string WithControlPictures(std::string_view utf8);

// A text on one line for a terminal, UTF-8: every control byte, the line
// breaks CR and LF included, as its picture ("Zeile 1␍␊Zeile 2"), and
// shortened to `maxChars` characters with "…" at the end when it is longer.
std::string OneLineText(std::string_view bytes, std::size_t maxChars, const TCodePage& codePage);

// A text before and after a change, each as OneLineText shows it, shortened
// alike so that the change shows: when the texts first differ beyond the
// first half of the line, both start a little before that, behind "…".
std::pair<std::string, std::string> OneLineChange(std::string_view before, std::string_view after,
                                                  std::size_t maxChars, const TCodePage& codePage);

}  // namespace vorlix::formats
