#pragma once
// Texts to put into a loaded language, from whatever file they came.

#include "table.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix::cli {

struct TChange {
  int Line = 0;                    // where the change stands in its file
  int Index = 0;                   // the entry's position in the game's files
  std::optional<std::string> Key;  // when given, must be the entry's key (Windows-1252)
  std::string Text;                // Windows-1252
};

// Checks all changes first (index in range and given once, key matching)
// and only then replaces the texts. Returns how many texts differ from before.
// Raises ECliError naming the line of the first bad change.
int ApplyChanges(TTextTable& table, const std::vector<TChange>& changes);

// UTF-8 to Windows-1252 for a text of line `line`; raises ECliError naming
// the character the code page cannot hold.
std::string ToCp1252(const std::string& utf8, int line);

}  // namespace vorlix::cli
