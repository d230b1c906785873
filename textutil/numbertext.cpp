/*
 * Builds number strings for messages; SizeText picks the unit and leaves the digit grouping to
 * CountText.
 */
#include "textutil/numbertext.h"

#include <cstdio>

namespace vorlix::formats {

std::string CountText(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A point goes in where the digits left are a multiple of three: 1234567 has six left at k =
    // 1.
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += '.';
    grouped += digits[k];
  }
  return grouped;
}

std::string SizeText(std::uint64_t bytes) {
  // Only whole multiples take a larger unit, so 1536 stays "1.536 Byte".
  if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0)
    return CountText(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return CountText(bytes >> 10) + " KiB";
  return CountText(bytes) + " Byte";
}

std::string HexText(std::uint64_t value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%0*llx", digits, static_cast<unsigned long long>(value));
  return buf;
}

std::string ByteText(unsigned char byte) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(byte));
  return buf;
}

}  // namespace vorlix::formats
