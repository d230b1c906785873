#pragma once
// Numbers as messages show them, in German.

#include <cstdint>
#include <string>

namespace vorlix::formats {

// A size for messages: "64 MiB", "1.000".
std::string SizeText(std::uint64_t bytes);
std::string CountText(std::uint64_t count);

// A number in hexadecimal as a file's bytes are named: "0x1a4", at least
// `digits` digits, in small letters.
std::string HexText(std::uint64_t value, int digits = 1);
// A byte as a code page's table names it: "0xB9".
std::string ByteText(unsigned char byte);

}  // namespace vorlix::formats
