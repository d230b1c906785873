#pragma once
// Windows-1252, the code page of every 8-bit string in the game's files and
// in the program. Conversions to and from UTF-8 are lossless for the bytes
// 1 to 255: the five bytes the code page leaves undefined map to the C1
// controls of the same value, as Windows maps them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The Unicode code point of a Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or nothing when the code page lacks it.
std::optional<unsigned char> UnicodeToCp1252(char32_t cp);

std::string Cp1252ToUtf8(std::string_view bytes);
// The same, appended to `out`. ASCII bytes stay as they are.
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);

struct TEncodeFailure {
  std::size_t Position = 0;  // byte position in the UTF-8 input
  char32_t CodePoint = 0;    // the character that has no byte, or 0xFFFD for broken UTF-8
  bool BrokenUtf8 = false;
};

// UTF-8 to Windows-1252. Fails on broken UTF-8, on U+0000 and on any
// character the code page cannot hold; `failure` then says where.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, TEncodeFailure* failure = nullptr);

// The byte position of the first broken UTF-8 sequence, or nothing when the
// whole text is valid UTF-8.
std::optional<std::size_t> FirstBrokenUtf8(std::string_view utf8);

// a-z to A-Z (or back), every other byte unchanged: the one case rule of
// the game's names, keys and codes.
std::string UpperAscii(std::string s);
std::string LowerAscii(std::string s);

// "U+20AC" style name of a code point, for messages.
std::string CodePointName(char32_t cp);

}  // namespace vorlix
