#pragma once
// The names a spreadsheet gives its columns and cells.

#include <string>

namespace vorlix::formats {

// "A" for column 0, "AA" for column 26.
std::string ColumnName(int column);
// "C6" for column 2 of row 6; "" for a column below 0 (no cell).
std::string CellName(int column, int row);

}  // namespace vorlix::formats
