#pragma once
// Numbers with a fraction as German readers write them: "1,5", "87,3".

#include <string>

namespace vorlix::formats {

// `value` with `decimals` places ("%.1f" for 1), or as short as it goes
// ("%g") when `decimals` is negative; the decimal point a comma.
std::string DecimalCommaText(double value, int decimals = -1);

}  // namespace vorlix::formats
