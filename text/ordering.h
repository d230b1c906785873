#pragma once
// Ordering and searching the text table in slot order (the key list's rows).

#include "text/table.h"

#include <string_view>

namespace vorlix {

// Byte-wise comparison: unsigned bytes, a beginning sorts before the longer string.
bool KeyLess(std::string_view a, std::string_view b);

// Orders slots 0 .. TextCount-1 by key, ascending and byte-wise. Equal keys
// come out in exactly the order that this double loop leaves them in:
//   for i in 0..N-1: for j in 0..i: if key[i] < key[j]: swap(i, j)
// (see ordering.cpp for how that order is found in N log N steps).
void SortByKey(TTextTable& table);

// The first slot from `start` on whose key begins with `pattern`, a-z folded
// to A-Z; -1 when there is none. The scan does not wrap.
int FindKeyPrefix(const TTextTable& table, int start, std::string_view pattern);

// The first slot after `after` whose text contains `term`, with a-z folded to
// A-Z when ignoreCase; -1 when there is none. The empty term never hits.
int FindInTexts(const TTextTable& table, int after, std::string_view term, bool ignoreCase);

}  // namespace vorlix
