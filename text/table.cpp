/*
 * Maps file positions back to slots through OrigIndex, and empties the table while keeping its
 * slots.
 */
#include "text/table.h"

#include <utility>

namespace vorlix {

int TTextTable::IndexOfOrig(int orig) const {
  for (int i = 0; i < TextCount; ++i)
    if (Texts[i].OrigIndex == orig) return i;
  return -1;
}

std::vector<int> TTextTable::FileOrder() const {
  std::vector<int> order(TextCount, -1);
  for (int i = 0; i < TextCount; ++i) {
    const int orig = Texts[i].OrigIndex;
    // The lowest slot wins a duplicate, as in IndexOfOrig; unclaimed positions stay -1.
    if (orig >= 0 && orig < TextCount && order[orig] < 0) order[orig] = i;
  }
  return order;
}


void TTextTable::Clear() {
  for (auto& t : Texts) t.Offset = 0;
  TextCount = 0;
}

}  // namespace vorlix
