#pragma once
// How long a text may be where the game shows it, measured by what the
// game's own languages already show there: for each entry the most lines
// and the most characters any of them has.

#include "text/table.h"

#include <string>
#include <vector>

namespace vorlix::formats {

struct TBudget {
  long long Lines = 1;       // lines of the longest text in lines
  long long Characters = 0;  // characters (CharacterCount) of the longest text in characters
};

// Per file position of a language of `entries` entries, over every table
// given (the game's other languages; tables of another entry count are
// passed over). Nothing when no table measures.
std::vector<TBudget> LengthBudgets(const std::vector<const TTextTable*>& languages, int entries);

// "Länge: höchstens 42 Zeichen, 1 Zeile" as exports write it beside a text.
std::string BudgetText(const TBudget& budget);

}  // namespace vorlix::formats
