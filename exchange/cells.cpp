/*
 * Spells zero-based columns as letters, with no digit for zero, and appends the row for cells.
 */
#include "exchange/cells.h"

namespace vorlix::formats {

std::string ColumnName(int column) {
  std::string name;
  // Column 27 gives B, then A: "AB".
  for (int c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

std::string CellName(int column, int row) { return column < 0 ? std::string() : ColumnName(column) + std::to_string(row); }

}  // namespace vorlix::formats
