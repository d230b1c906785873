/*
 * Scans a text for printf placeholders and decides whether gettext's C format check would accept
 * them all. PrintfPlaceholders cuts out each one as written, well formed or not; IsCFormat passes
 * the pieces to IsCConversion, whose shorter list of lengths and closed set of conversions makes
 * it the stricter of the two.
 */
#include "formats/placeholders.h"

#include <cstring>

namespace vorlix::formats {

std::vector<std::string> PrintfPlaceholders(std::string_view text) {
  std::vector<std::string> found;
  const std::size_t n = text.size();
  const auto isDigit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  // strchr also finds the terminating zero of its set, so a zero byte in the text is ruled out
  // first.
  const auto oneOf = [&](std::size_t k, const char* set) { return k < n && text[k] && std::strchr(set, text[k]); };
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != '%') continue;
    std::size_t j = i + 1;
    if (j < n && text[j] == '%') {
      found.emplace_back("%%");
      i = j;
      continue;
    }
    while (oneOf(j, "-+ #0")) ++j;
    if (j < n && text[j] == '*') ++j;
    else while (isDigit(j)) ++j;
    if (j < n && text[j] == '.') {
      ++j;
      if (j < n && text[j] == '*') ++j;
      else while (isDigit(j)) ++j;
    }
    // Longer lengths stand before their own beginnings: with "I" ahead of "I64", "%I64d" would be
    // cut off as "%I6".
    for (const std::string_view length : {"I64", "I32", "hh", "ll", "h", "l", "L", "z", "j", "t", "I", "w"}) {
      if (text.substr(j, length.size()) == length) {
        j += length.size();
        break;
      }
    }
    // An invalid conversion is listed too: the game's printf would still take it apart.
    const std::size_t end = j < n ? j + 1 : n;
    // In "50% off" the space counts as a flag and "o" as the conversion, which gives "% o"; a lone
    // "%" at the end is listed as "%".
    found.emplace_back(text.substr(i, end - i));
    i = end - 1;
  }
  return found;
}

namespace {

// One placeholder as gettext's C format checker accepts it: flags, width,
// precision, a standard length and a standard conversion.
bool IsCConversion(std::string_view p) {
  if (p == "%%") return true;
  std::size_t j = 1;
  while (j < p.size() && std::strchr("-+ #0", p[j])) ++j;
  if (j < p.size() && p[j] == '*') ++j;
  else while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
  if (j < p.size() && p[j] == '.') {
    ++j;
    if (j < p.size() && p[j] == '*') ++j;
    else while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
  }
  for (const std::string_view length : {"hh", "ll", "h", "l", "L", "z", "j", "t"}) {
    if (p.substr(j, length.size()) == length) {
      j += length.size();
      break;
    }
  }
  // Exactly one character must remain: "%I64d" fails since "I" is no length here, and a lone "%"
  // since nothing is left.
  return j + 1 == p.size() && std::strchr("diouxXeEfFgGaAcspn", p[j]) && p[j] != '\0';
}

}  // namespace

bool IsCFormat(std::string_view text) {
  const auto found = PrintfPlaceholders(text);
  if (found.empty()) return false;
  for (const auto& p : found)
    if (!IsCConversion(p)) return false;
  return true;
}

}  // namespace vorlix::formats
