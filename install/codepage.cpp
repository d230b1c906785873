/*
 * Converts text between Windows-1252 and UTF-8, with a Unicode code point as the step between
 * them. One table of 32 code points serves both directions for the bytes 0x80 to 0x9F; the other
 * bytes equal their code points. Every byte has a UTF-8 form, so that direction cannot fail, while
 * the way back stops at the first sequence that is broken or has no byte. Small helpers change the
 * case of ASCII letters and name code points for messages.
 */
#include "install/codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vorlix {

namespace {

// 0x80..0x9F; the holes hold their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length or 0 when broken.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  // char may be signed; without the cast, bytes from 0x80 up would turn negative and spoil the
  // comparisons and shifts.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t len;
  char32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) cannot start a sequence, nor can 0xF8 and above.
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Refuses forms longer than needed (C0 AF would give 0x2F, below the minimum 0x80), surrogates,
  // and values beyond Unicode.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t cp) {
  // U+0080 to U+009F are left to the table: U+0081 is found there and gives 0x81, but U+0080 is
  // not, since byte 0x80 means U+20AC.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

namespace {

// The UTF-8 form of each byte, made once: a byte becomes one lookup.
struct TUtf8Table {
  std::array<std::array<char, 4>, 256> Bytes{};
  std::array<unsigned char, 256> Length{};
  TUtf8Table() {
    // An int counter, because an unsigned char would wrap from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, Cp1252ToUnicode(static_cast<unsigned char>(b)));
      std::copy(utf8.begin(), utf8.end(), Bytes[b].begin());
      Length[b] = static_cast<unsigned char>(utf8.size());
    }
  }
};

}  // namespace

void AppendCp1252AsUtf8(std::string& out, std::string_view bytes) {
  static const TUtf8Table table;
  // Sized once, then filled: appending byte by byte costs five times as much.
  std::size_t size = 0;
  for (const char ch : bytes) size += table.Length[static_cast<unsigned char>(ch)];
  const std::size_t start = out.size();
  // May move the buffer, so the bytes passed in must not be a view into the output string.
  out.resize(start + size);
  char* to = out.data() + start;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      *to++ = ch;
    } else {
      for (unsigned char k = 0; k < table.Length[b]; ++k) *to++ = table.Bytes[b][k];
    }
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  AppendCp1252AsUtf8(out, bytes);
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, TEncodeFailure* failure) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    std::optional<unsigned char> byte;
    // U+0000 would map to byte 0, which ends a string in the game's files, so it is refused like a
    // character without a byte.
    if (len > 0 && cp != 0) byte = UnicodeToCp1252(cp);
    if (!byte) {
      // The offset counts bytes of the input. "a" followed by U+4E2D reports offset 1, that code
      // point and false; a broken sequence reports U+FFFD and true.
      if (failure) *failure = {i, len > 0 ? cp : 0xFFFD, len == 0};
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    i += len;
  }
  return out;
}

// Checks the form only: U+0000 and characters outside Windows-1252 pass here, though the
// conversion above refuses them.
std::optional<std::size_t> FirstBrokenUtf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) return i;
    i += len;
  }
  return std::nullopt;
}

std::string UpperAscii(std::string s) {
  // Only a to z change, whatever the locale; bytes from 0x80 up, such as umlauts, stay as they
  // are.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string CodePointName(char32_t cp) {
  char buf[16];
  // At least four digits: U+0041, but U+1F600. Even eight digits fit the buffer.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace vorlix
