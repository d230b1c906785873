#pragma once
// How long a text may be where the game shows it, measured by what the
// game's own languages already show there: for each entry the most lines
// and the most characters any of them has.

#include "exchange/exportextras.h"
#include "text/table.h"

#include <string>
#include <vector>

namespace vorlix::formats {

// Per file position of a language of `entries` entries, over every table
// given (the game's other languages; tables of another entry count are
// passed over). Nothing when no table measures.
std::vector<TBudget> LengthBudgets(const std::vector<const TTextTable*>& languages, int entries);

}  // namespace vorlix::formats
