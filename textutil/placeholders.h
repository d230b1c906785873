#pragma once
// printf placeholders in the game's texts, which the game fills in at run time.

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// The printf conversions of a text in order, as written ("%5.2f", "%%");
// a '%' that starts no valid conversion is listed with what follows it.
std::vector<std::string> PrintfPlaceholders(std::string_view text);

// True when the text holds placeholders and every one is a conversion of C's
// printf as gettext knows it: then its PO message can be marked c-format.
bool IsCFormat(std::string_view text);

}  // namespace vorlix::formats
