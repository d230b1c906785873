#include "text/ordering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace vorlix {

bool KeyLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  return c != 0 ? c < 0 : a.size() < b.size();
}

// What the double loop does. At step i, slots 0..i-1 are sorted and the new
// key x goes to the first slot whose key is greater. The record it displaces
// travels on and swaps again only with a strictly greater key, so it skips
// the rest of its run of equal keys and takes the place of the first record
// of the next run, and so on to slot i. Every run of keys greater than x thus
// moves its first record to its end, while x joins its own run at the end.
//
// So the runs of equal keys (groups) evolve each on its own: when a record
// of the group arrives it is appended, and each record with a smaller key
// that arrives rotates the group left by one. Seen as a ring, a rotation
// only moves where the group starts, and an append inserts the new record
// just before that start. The group's final order is therefore the ring
// read from its final start, and the ring is built by insertions at indexes
// that depend on counts alone, not on contents:
//
//   1. rank the keys; a group is one rank, in its place of the sorted order;
//   2. in arrival order, count the smaller keys that arrived (a Fenwick tree
//      over the ranks), which gives each record's insertion index into its
//      group's ring, and at the end each ring's start;
//   3. place the insertions backwards: the last record inserted is at its
//      index among all slots of its group, each earlier one at its index
//      among the slots still free (a Fenwick tree over the slots);
//   4. read each ring from its start.
namespace {

// Counts at positions 0..n-1, with sums of a prefix and the search for the
// position where a prefix sum is reached, each in log n steps.
class TFenwick {
public:
  explicit TFenwick(int n, int initial = 0) : tree_(n + 1, 0) {
    for (int i = 0; i < n; ++i) Add(i, initial);
  }
  void Add(int pos, int delta) {
    for (int i = pos + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[i] += delta;
  }
  // The sum of the counts at positions 0..pos-1.
  int SumBelow(int pos) const {
    int sum = 0;
    for (int i = pos; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }
  // The position p with SumBelow(p) == k whose own count is positive
  // (counts of 0 and 1 only): the k-th position that is set, from 0.
  int FindSet(int k) const {
    int pos = 0;
    for (int step = static_cast<int>(std::bit_floor(tree_.size() - 1)); step > 0; step /= 2)
      if (pos + step < static_cast<int>(tree_.size()) && tree_[pos + step] <= k) {
        pos += step;
        k -= tree_[pos];
      }
    return pos;
  }

private:
  std::vector<int> tree_;
};

}  // namespace

void SortByKey(TTextTable& table) {
  const int n = table.TextCount;
  if (n < 2) return;
  auto key = [&](int i) -> std::string_view { return table.Texts[i].Key; };
  // A table in order makes the loop swap nothing.
  bool inOrder = true;
  for (int i = 1; i < n && inOrder; ++i) inOrder = !KeyLess(key(i), key(i - 1));
  if (inOrder) return;

  // 1. The group (rank) of each record; a group's slots begin where the
  //    records with smaller keys end.
  std::vector<int> byKey(n);
  std::iota(byKey.begin(), byKey.end(), 0);
  std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return KeyLess(key(a), key(b)); });
  std::vector<int> group(n), groupStart, groupSize;
  for (int k = 0; k < n; ++k) {
    if (k == 0 || KeyLess(key(byKey[k - 1]), key(byKey[k]))) {
      groupStart.push_back(k);
      groupSize.push_back(0);
    }
    group[byKey[k]] = static_cast<int>(groupStart.size()) - 1;
    ++groupSize.back();
  }
  const int groups = static_cast<int>(groupStart.size());

  // 2. Each record's insertion index into its ring; each ring's start.
  TFenwick arrived(groups);
  std::vector<int> insertAt(n), ringSize(groups, 0), ringStart(groups, 0), smallerSeen(groups, 0);
  auto rotate = [&](int g, int smallerNow) {
    if (ringSize[g] > 0) ringStart[g] = (ringStart[g] + smallerNow - smallerSeen[g]) % ringSize[g];
    smallerSeen[g] = smallerNow;
  };
  for (int i = 0; i < n; ++i) {
    const int g = group[i];
    rotate(g, arrived.SumBelow(g));
    insertAt[i] = ringStart[g];
    ++ringSize[g];
    ++ringStart[g];  // the start stays on the same record, one index further
    arrived.Add(g, 1);
  }
  for (int g = 0; g < groups; ++g) rotate(g, groupStart[g]);  // every smaller key has arrived

  // 3. and 4. Where each record lies in its ring, and so in the table.
  TFenwick freeSlot(n, 1);
  std::vector<TText> ordered(n);
  for (int i = n - 1; i >= 0; --i) {
    const int g = group[i];
    const int slot = freeSlot.FindSet(freeSlot.SumBelow(groupStart[g]) + insertAt[i]);
    freeSlot.Add(slot, -1);
    const int inRing = slot - groupStart[g];
    ordered[groupStart[g] + (inRing - ringStart[g] + groupSize[g]) % groupSize[g]] = std::move(table.Texts[i]);
  }
  std::move(ordered.begin(), ordered.end(), table.Texts.begin());
}

namespace {

// a-z as A-Z, every other byte as it is.
constexpr char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct TFoldedEqual {
  bool operator()(char a, char b) const { return FoldCase(a) == FoldCase(b); }
};

// a-z as A-Z for every byte, looked up instead of compared.
constexpr std::array<unsigned char, 256> FoldTable = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(FoldCase(static_cast<char>(c)));
  return table;
}();

// Horspool's search with a-z folded to A-Z, its shifts in a table of all 256
// bytes: the standard searcher, given a folding hash, keeps them in a hash
// map, which costs a lookup of its own at every step (eight times slower on
// the worst-case language, bench/text_bench.cpp).
class TFoldedSearcher {
public:
  explicit TFoldedSearcher(std::string_view term) : term_(term.size()) {
    const std::size_t m = term.size();
    for (std::size_t k = 0; k < m; ++k) term_[k] = FoldTable[static_cast<unsigned char>(term[k])];
    shift_.fill(m);
    for (std::size_t k = 0; k + 1 < m; ++k)
      for (int c = 0; c < 256; ++c)
        if (FoldTable[c] == term_[k]) shift_[c] = m - 1 - k;
  }
  bool In(std::string_view text) const {
    const std::size_t m = term_.size();
    if (text.size() < m) return false;
    if (m <= 2) return InByPairs(text);
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const lastStart = at + (text.size() - m);
    const unsigned char* const term = term_.data();
    const unsigned char tail = term[m - 1];
    for (; at <= lastStart; at += shift_[at[m - 1]]) {
      if (FoldTable[at[m - 1]] != tail) continue;
      std::size_t k = 0;
      while (k + 1 < m && FoldTable[at[k]] == term[k]) ++k;
      if (k + 1 == m) return true;
    }
    return false;
  }

private:
  // Horspool moves at most the term's length at a time, each step waiting
  // for the byte that gives the next: for one or two letters, looking at
  // every position is faster. The positions are compared without a branch,
  // 64 at a time, so a common first letter costs no mispredicted jumps
  // (bench/text_bench.cpp).
  bool InByPairs(std::string_view text) const {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const unsigned char first = term_[0];
    if (term_.size() == 1) return std::find_if(p, p + n, [&](unsigned char c) { return FoldTable[c] == first; }) != p + n;
    const unsigned char second = term_[1];
    for (std::size_t i = 0; i + 1 < n;) {
      const std::size_t end = std::min(n - 1, i + 64);
      bool hit = false;
      for (; i < end; ++i) hit |= (FoldTable[p[i]] == first) & (FoldTable[p[i + 1]] == second);
      if (hit) return true;
    }
    return false;
  }

  std::vector<unsigned char> term_;  // folded
  std::array<std::size_t, 256> shift_{};
};

// The first slot from `from` on whose text `contains` holds.
template <class Contains>
int FirstTextWith(const TTextTable& table, int from, const Contains& contains) {
  for (int i = std::max(from, 0); i < table.TextCount; ++i)
    if (contains(table.Texts[i].Text)) return i;
  return -1;
}

}  // namespace

int FindKeyPrefix(const TTextTable& table, int start, std::string_view pattern) {
  for (int i = std::max(start, 0); i < table.TextCount; ++i) {
    const std::string& key = table.Texts[i].Key;
    if (key.size() >= pattern.size() && std::equal(pattern.begin(), pattern.end(), key.begin(), TFoldedEqual()))
      return i;
  }
  return -1;
}

int FindInTexts(const TTextTable& table, int after, std::string_view term, bool ignoreCase) {
  if (term.empty()) return -1;
  // One searcher for all texts, its tables built once.
  if (ignoreCase) {
    const TFoldedSearcher searcher(term);
    return FirstTextWith(table, after + 1, [&](const std::string& text) { return searcher.In(text); });
  }
  const std::boyer_moore_horspool_searcher searcher(term.begin(), term.end());
  return FirstTextWith(table, after + 1, [&](const std::string& text) {
    return std::search(text.begin(), text.end(), searcher) != text.end();
  });
}

}  // namespace vorlix
