#include "textutil/placeholders.h"

#include <cstring>
#include <span>

namespace vorlix::formats {

namespace {

// The length modifiers the game's printf (Microsoft's C runtime) knows, and
// those of standard C that gettext's format checker accepts; longer first.
constexpr std::string_view GameLengths[] = {"I64", "I32", "hh", "ll", "h", "l", "L", "z", "j", "t", "I", "w"};
constexpr std::string_view CLengths[] = {"hh", "ll", "h", "l", "L", "z", "j", "t"};

// From just after a '%': past the flags, the width, the precision and one of
// `lengths`, to where the conversion letter stands (or the end of the text).
std::size_t ConversionAt(std::string_view text, std::size_t j, std::span<const std::string_view> lengths) {
  const std::size_t n = text.size();
  const auto isDigit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (j < n && text[j] && std::strchr("-+ #0", text[j])) ++j;
  if (j < n && text[j] == '*') ++j;
  else while (isDigit(j)) ++j;
  if (j < n && text[j] == '.') {
    ++j;
    if (j < n && text[j] == '*') ++j;
    else while (isDigit(j)) ++j;
  }
  for (const std::string_view length : lengths) {
    if (text.substr(j, length.size()) == length) {
      j += length.size();
      break;
    }
  }
  return j;
}

}  // namespace

std::vector<std::string> PrintfPlaceholders(std::string_view text) {
  std::vector<std::string> found;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < n && text[i + 1] == '%') {
      found.emplace_back("%%");
      ++i;
      continue;
    }
    const std::size_t j = ConversionAt(text, i + 1, GameLengths);
    // An invalid conversion is listed too: the game's printf would still take it apart.
    const std::size_t end = j < n ? j + 1 : n;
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
  const std::size_t j = ConversionAt(p, 1, CLengths);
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
