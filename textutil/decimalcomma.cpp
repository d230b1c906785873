/*
 * Formats with snprintf and then turns each point into a comma, so 1.5 with one decimal gives
 * "1,5".
 */
#include "textutil/decimalcomma.h"

#include <cstdio>

namespace vorlix::formats {

std::string DecimalCommaText(double value, int decimals) {
  char buf[32];
  if (decimals < 0) std::snprintf(buf, sizeof buf, "%g", value);
  else std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

}  // namespace vorlix::formats
