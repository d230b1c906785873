#include "textutil/pictures.h"

#include "codepage/codepage.h"

#include <algorithm>

namespace vorlix::formats {

namespace {

// UTF-8 of U+2400 + c: E2 90 80+c.
constexpr unsigned char PictureLead1 = 0xE2, PictureLead2 = 0x90;

}  // namespace

void AppendControlPicture(std::string& out, unsigned char c) {
  out += static_cast<char>(PictureLead1);
  out += static_cast<char>(PictureLead2);
  out += static_cast<char>(0x80 + c);
}

std::string WithControlPictures(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  // No byte of a multi-byte sequence is below 0x80: each control byte is one character.
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x7F) shown += "\xE2\x90\xA1";  // U+2421 SYMBOL FOR DELETE
    else if (c < 0x20) AppendControlPicture(shown, c);  // U+2400 for the zero byte
    else shown += ch;
  }
  return shown;
}

std::string ShownKey(std::string_view key, const TCodePage& codePage) {
  return WithControlPictures(codePage.ToUtf8(key));
}

std::string FromControlPictures(std::string_view utf8, bool spaces) {
  std::string plain;
  plain.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    if (i + 2 < utf8.size() && b(i) == PictureLead1 && b(i + 1) == PictureLead2 && b(i + 2) > 0x80 && b(i + 2) < 0xA0) {
      plain += static_cast<char>(b(i + 2) - 0x80);
      i += 2;
    } else if (spaces && utf8.substr(i, SpacePicture.size()) == SpacePicture) {
      plain += ' ';
      i += SpacePicture.size() - 1;
    } else {
      plain += utf8[i];
    }
  }
  return plain;
}

namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";  // …

// OneLineText of `bytes` from byte `from` on, "…" in front when that is not the start.
std::string OneLineFrom(std::string_view bytes, std::size_t from, std::size_t maxChars, const TCodePage& codePage) {
  std::string out;
  if (from > 0) {
    out += Ellipsis;
    bytes = bytes.substr(std::min(from, bytes.size()));
    maxChars = maxChars > 0 ? maxChars - 1 : 0;
  }
  // Every byte is one character in every code page.
  const bool cut = bytes.size() > maxChars;
  const std::string_view shown = cut ? bytes.substr(0, maxChars > 0 ? maxChars - 1 : 0) : bytes;
  for (const char ch : shown) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x01 && c < 0x20) AppendControlPicture(out, c);
    else codePage.AppendUtf8(out, std::string_view(&ch, 1));
  }
  if (cut) out += Ellipsis;
  return out;
}

}  // namespace

std::string OneLineText(std::string_view bytes, std::size_t maxChars, const TCodePage& codePage) {
  return OneLineFrom(bytes, 0, maxChars, codePage);
}

std::pair<std::string, std::string> OneLineChange(std::string_view before, std::string_view after,
                                                  std::size_t maxChars, const TCodePage& codePage) {
  std::size_t same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  const bool bothFit = before.size() <= maxChars && after.size() <= maxChars;
  // A quarter of the line stays in front of the difference, for orientation.
  const std::size_t from = bothFit || same <= maxChars / 2 ? 0 : same - maxChars / 4;
  return {OneLineFrom(before, from, maxChars, codePage), OneLineFrom(after, from, maxChars, codePage)};
}

}  // namespace vorlix::formats
