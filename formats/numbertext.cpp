/*
 * Formats counts with dots between groups of three digits, and sizes in the largest unit of MiB,
 * KiB or bytes that divides them evenly.
 */
#include "formats/numbertext.h"

namespace vorlix::formats {

std::string CountText(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // For 1234567 dots go before k = 1 and k = 4, giving 1.234.567.
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += '.';
    grouped += digits[k];
  }
  return grouped;
}

std::string SizeText(std::uint64_t bytes) {
  if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0)
    return CountText(bytes >> 20) + " MiB";
  // Nothing is rounded: 1536 is no multiple of 1024 and shows as "1.536 Byte".
  if (bytes >= 1024 && bytes % 1024 == 0) return CountText(bytes >> 10) + " KiB";
  return CountText(bytes) + " Byte";
}

}  // namespace vorlix::formats
