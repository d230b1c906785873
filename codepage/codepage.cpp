/*
 * Converts between single-byte encodings and UTF-8 by table. A TCodePage is just a pointer into
 * kTables, and its conversions go through a TConverter built from that entry: one lookup per byte
 * towards UTF-8, a binary search by character on the way back. The converters for all tables are
 * made together at first use and stay unchanged afterwards. Reading UTF-8 rests on DecodeUtf8,
 * which both the conversion and the validity check use to step through a text. The Cp1252
 * functions are shorthands for the same methods on the Windows-1252 entry.
 */
#include "codepage/codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace vorlix {

// Picks the shortest form by range, the only form DecodeUtf8 accepts. U+20AC takes three bytes:
// 0xE0 | 0x2, 0x80 | 0x02, 0x80 | 0x2C, that is E2 82 AC. Surrogates and values beyond U+10FFFF
// are not filtered, so the caller must pass a real character.
void AppendCodePointUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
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

// Needs i < s.size(), as the first byte is read unchecked. On a return of 0, cp may already hold a
// partial value and must not be used.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t len;
  char32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    // The lead byte gives the length and the top bits; min is the smallest value that needs this
    // length.
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop, so a sequence cut off at the end of the text is never read past it.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // A value below min was written too long: C0 80 yields 0, under 0x80, and is refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Stands outside the unnamed namespace because the header declares it for TCodePage's pointer. An
// empty Name is what marks a Windows code page throughout this code.
struct TCodePageTable {
  int Number;
  std::array<char16_t, 256> Chars;
  std::string_view Undefined;  // the bytes Windows (or the encoding) leaves undefined
  std::string_view Name = {};  // an encoding of files only: its name; empty for Windows' code pages
};

namespace {

// Windows' code pages first, then the other encodings of files.
constexpr TCodePageTable kTables[] = {
#include "codepage/tables.inc"
#include "codepage/filetables.inc"
};

// What a conversion needs at hand, made once per code page: the UTF-8 form
// of each byte (a byte becomes one lookup) and the bytes sorted by their
// character for the way back.
struct TConverter {
  // Four bytes are ample: a char16_t taken as one code point needs at most three.
  std::array<std::array<char, 4>, 256> Utf8{};
  std::array<unsigned char, 256> Utf8Length{};
  std::array<bool, 256> Defined{};
  std::vector<std::pair<char32_t, unsigned char>> Back;  // sorted by character
  explicit TConverter(const TCodePageTable& t) {
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      AppendCodePointUtf8(utf8, t.Chars[b]);
      std::copy(utf8.begin(), utf8.end(), Utf8[b].begin());
      Utf8Length[b] = static_cast<unsigned char>(utf8.size());
      Defined[b] = t.Undefined.find(static_cast<char>(b)) == std::string_view::npos;
      // U+FFFD stands for no character: no byte is made of it.
      if (b > 0 && t.Chars[b] != 0xFFFD) Back.emplace_back(t.Chars[b], static_cast<unsigned char>(b));
    }
    // Pairs sort by character, then byte, so when two bytes share a character the lower byte comes
    // first and is the one ByteOf finds.
    std::sort(Back.begin(), Back.end());
  }
};

// The pointer must come from kTables: its distance from the start is the index, which works
// because the converters are made in the same order.
const TConverter& ConverterOf(const TCodePageTable* table) {
  static const auto converters = [] {
    std::vector<TConverter> all;
    for (const auto& t : kTables) all.emplace_back(t);
    return all;
  }();
  return converters[static_cast<std::size_t>(table - kTables)];
}

}  // namespace

// File encodings are skipped even if their number matches; they are reached by name only.
std::optional<TCodePage> TCodePage::Find(int number) {
  for (const auto& t : kTables)
    if (t.Number == number && t.Name.empty()) return TCodePage(&t);
  return std::nullopt;
}

std::optional<TCodePage> TCodePage::FindFileEncoding(std::string_view name) {
  // Only the wanted name is put in capitals, so the names in the tables must be in capitals
  // already.
  const std::string wanted = UpperAscii(std::string(name));
  for (const auto& t : kTables)
    if (!t.Name.empty() && t.Name == wanted) return TCodePage(&t);
  return std::nullopt;
}

const std::vector<TCodePage>& TCodePage::FileEncodings() {
  static const auto all = [] {
    std::vector<TCodePage> encodings;
    for (const auto& t : kTables)
      if (!t.Name.empty()) encodings.push_back(TCodePage(&t));
    return encodings;
  }();
  return all;
}

bool TCodePage::IsWindows() const { return table_->Name.empty(); }

TCodePage TCodePage::Windows1252() {
  // The result is dereferenced unchecked, so kTables must keep an entry 1252 with an empty name.
  static const TCodePage cp = *Find(1252);
  return cp;
}

const std::vector<int>& TCodePage::Numbers() {
  static const auto numbers = [] {
    std::vector<int> all;
    for (const auto& t : kTables)
      if (t.Name.empty()) all.push_back(t.Number);
    return all;
  }();
  return numbers;
}

int TCodePage::Number() const { return table_->Number; }

std::string TCodePage::Name() const {
  return table_->Name.empty() ? "Windows-" + std::to_string(table_->Number) : std::string(table_->Name);
}

char32_t TCodePage::ToUnicode(unsigned char byte) const { return table_->Chars[byte]; }

const char16_t* TCodePage::Utf16Units() const { return table_->Chars.data(); }

namespace {

// ASCII skips the search, which relies on the lower half of each table being ASCII. It is also why
// U+0000 gives byte 0 although Back leaves that byte out.
std::optional<unsigned char> ByteOf(const TConverter& converter, char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  const auto& back = converter.Back;
  // Byte 0 is the smallest partner, so the search lands on the first pair with this character, if
  // there is one.
  const auto it = std::lower_bound(back.begin(), back.end(), std::pair<char32_t, unsigned char>(cp, 0));
  if (it == back.end() || it->first != cp) return std::nullopt;
  return it->second;
}

}  // namespace

std::optional<unsigned char> TCodePage::FromUnicode(char32_t cp) const { return ByteOf(ConverterOf(table_), cp); }

bool TCodePage::Defined(unsigned char byte) const { return ConverterOf(table_).Defined[byte]; }

// Undefined bytes are converted like the others. `bytes` must not point into `out`, because
// resizing may move its buffer.
void TCodePage::AppendUtf8(std::string& out, std::string_view bytes) const {
  const TConverter& table = ConverterOf(table_);
  // Sized once, then filled: appending byte by byte costs five times as much.
  std::size_t size = 0;
  // This sum must match exactly what the second loop writes, since that loop checks no bounds.
  for (const char ch : bytes) size += table.Utf8Length[static_cast<unsigned char>(ch)];
  const std::size_t start = out.size();
  out.resize(start + size);
  char* to = out.data() + start;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      *to++ = ch;
    } else {
      for (unsigned char k = 0; k < table.Utf8Length[b]; ++k) *to++ = table.Utf8[b][k];
    }
  }
}

std::string TCodePage::ToUtf8(std::string_view bytes) const {
  std::string out;
  AppendUtf8(out, bytes);
  return out;
}

std::optional<std::string> TCodePage::FromUtf8(std::string_view utf8, TEncodeFailure* failure) const {
  const TConverter& converter = ConverterOf(table_);
  std::string out;
  // Enough for the whole result: a character takes at least one byte of UTF-8 and becomes exactly
  // one here.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // ASCII, most of every text, stays as it is.
    if (const char c = utf8[i]; c > 0 && static_cast<unsigned char>(c) < 0x80) {
      out += c;
      ++i;
      continue;
    }
    // U+0000 gets here too, as the ASCII shortcut asks for c > 0; it decodes with length 1 but is
    // given no byte, so the conversion fails.
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    std::optional<unsigned char> byte;
    if (len > 0 && cp != 0) byte = ByteOf(converter, cp);
    if (!byte) {
      // A U+FFFD properly written in the input reports the same code point as broken UTF-8; only
      // the flag tells them apart.
      if (failure) *failure = {i, len > 0 ? cp : 0xFFFD, len == 0};
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    i += len;
  }
  return out;
}

char32_t Cp1252ToUnicode(unsigned char byte) { return TCodePage::Windows1252().ToUnicode(byte); }

std::optional<unsigned char> UnicodeToCp1252(char32_t cp) { return TCodePage::Windows1252().FromUnicode(cp); }

std::string Cp1252ToUtf8(std::string_view bytes) { return TCodePage::Windows1252().ToUtf8(bytes); }

void AppendCp1252AsUtf8(std::string& out, std::string_view bytes) { TCodePage::Windows1252().AppendUtf8(out, bytes); }

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, TEncodeFailure* failure) {
  return TCodePage::Windows1252().FromUtf8(utf8, failure);
}

// U+0000 passes here, unlike in FromUtf8.
std::optional<std::size_t> FirstBrokenUtf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) return i;
    i += len;
  }
  return std::nullopt;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and add 0, so E2 82 AC counts as 1.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Compares ranges by hand so that the locale has no say and bytes from 0x80 up stay untouched.
std::string UpperAscii(std::string s) {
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
  // Pads to four digits but does not cut: 0x41 gives U+0041, 0x1F600 gives U+1F600.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace vorlix
