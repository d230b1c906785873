#pragma once
// Numbers as messages show them, in German.

#include <cstdint>
#include <string>

namespace vorlix::formats {

// A size for messages: "64 MiB", "1.000".
std::string SizeText(std::uint64_t bytes);
std::string CountText(std::uint64_t count);

}  // namespace vorlix::formats
