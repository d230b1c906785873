#pragma once
// The text table: keys and texts of the loaded language, in display order.

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

constexpr int MaxTexts = 4096;

struct TText {
  std::string Key;             // from the keys file
  std::string Text;            // in the loaded language, 8-bit (the run's code page)
  std::int32_t OrigIndex = 0;  // position in the game's files
  std::int32_t Offset = 0;     // string position in the file last read or written
};

struct TTextTable {
  TTextTable() : Texts(MaxTexts) {}

  std::vector<TText> Texts;  // always MaxTexts slots; never resized
  int TextCount = 0;

  // The slot whose OrigIndex is orig, or -1. A plain scan from slot 0.
  int IndexOfOrig(int orig) const;
  // For every file position, the slot that holds it: one pass instead of
  // TextCount calls of IndexOfOrig. Requires the OrigIndex invariant.
  std::vector<int> FileOrder() const;
  // Offset := 0 in all slots, TextCount := 0.
  void Clear();
};

}  // namespace vorlix
