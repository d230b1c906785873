#include "ordering.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <numeric>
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
// the rest of its run of equal keys and takes the place of the first record of
// the next run, and so on to slot i. Every run of keys greater than x thus
// moves its first record to its end, while x joins its own run at the end.
//
// So each group of equal keys evolves on its own: a record of the group is
// appended, and every record with a smaller key that arrives later rotates
// the group left by one. The number of smaller keys that arrive between two
// members comes from a Fenwick tree over the key ranks, and each group is a
// small implicit treap, where a rotation is one split and one merge.
namespace {

class TGroupForest {
public:
  explicit TGroupForest(int n) : left_(n, -1), right_(n, -1), size_(n, 1), prio_(n) {
    std::uint32_t state = 0x9E3779B9u;
    for (auto& p : prio_) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      p = state;
    }
  }
  int Size(int t) const { return t < 0 ? 0 : size_[t]; }
  int Append(int root, int node) { return Merge(root, node); }
  int RotateLeft(int root, int by) {
    const int n = Size(root);
    if (n < 2 || (by %= n) == 0) return root;
    int a, b;
    Split(root, by, a, b);
    return Merge(b, a);
  }
  template <class F>
  void InOrder(int t, F&& visit) const {
    // Iterative, so a degenerate tree cannot exhaust the stack.
    std::vector<int> stack;
    while (t >= 0 || !stack.empty()) {
      while (t >= 0) stack.push_back(t), t = left_[t];
      t = stack.back();
      stack.pop_back();
      visit(t);
      t = right_[t];
    }
  }

private:
  void Update(int t) { size_[t] = 1 + Size(left_[t]) + Size(right_[t]); }
  int Merge(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (prio_[a] > prio_[b]) {
      right_[a] = Merge(right_[a], b);
      Update(a);
      return a;
    }
    left_[b] = Merge(a, left_[b]);
    Update(b);
    return b;
  }
  // First k nodes to a, the rest to b.
  void Split(int t, int k, int& a, int& b) {
    if (t < 0) {
      a = b = -1;
      return;
    }
    if (Size(left_[t]) < k) {
      Split(right_[t], k - Size(left_[t]) - 1, right_[t], b);
      a = t;
    } else {
      Split(left_[t], k, a, left_[t]);
      b = t;
    }
    Update(t);
  }

  std::vector<int> left_, right_, size_;
  std::vector<std::uint32_t> prio_;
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

  std::vector<int> sorted(n);
  std::iota(sorted.begin(), sorted.end(), 0);
  std::sort(sorted.begin(), sorted.end(), [&](int a, int b) { return KeyLess(key(a), key(b)); });
  std::vector<int> rank(n);
  std::vector<int> smallerThanGroup;  // per rank: how many keys are smaller
  for (int k = 0; k < n; ++k) {
    if (k == 0 || KeyLess(key(sorted[k - 1]), key(sorted[k]))) smallerThanGroup.push_back(k);
    rank[sorted[k]] = static_cast<int>(smallerThanGroup.size()) - 1;
  }
  const int groups = static_cast<int>(smallerThanGroup.size());

  std::vector<int> fenwick(groups + 1, 0);
  auto countBelow = [&](int r) {  // arrived keys with rank < r
    int sum = 0;
    for (; r > 0; r -= r & -r) sum += fenwick[r];
    return sum;
  };
  auto add = [&](int r) {
    for (++r; r <= groups; r += r & -r) ++fenwick[r];
  };

  TGroupForest forest(n);
  std::vector<int> root(groups, -1);
  std::vector<int> smallerAtLast(groups, 0);
  for (int i = 0; i < n; ++i) {
    const int g = rank[i];
    const int below = countBelow(g);
    root[g] = forest.Append(forest.RotateLeft(root[g], below - smallerAtLast[g]), i);
    smallerAtLast[g] = below;
    add(g);
  }

  std::vector<TText> ordered;
  ordered.reserve(n);
  for (int g = 0; g < groups; ++g) {
    const int r = forest.RotateLeft(root[g], smallerThanGroup[g] - smallerAtLast[g]);
    forest.InOrder(r, [&](int slot) { ordered.push_back(std::move(table.Texts[slot])); });
  }
  std::move(ordered.begin(), ordered.end(), table.Texts.begin());
}

namespace {

constexpr std::array<unsigned char, 256> MakeFold() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return t;
}
constexpr auto kFold = MakeFold();

std::uint64_t Load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// a-z to A-Z in all eight bytes of a word at once; other bytes stay.
std::uint64_t FoldWord(std::uint64_t x) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
  const std::uint64_t low7 = x & ~high;
  const std::uint64_t atLeastA = low7 + ones * (0x80 - 'a');
  const std::uint64_t aboveZ = low7 + ones * (0x80 - 'z' - 1);
  const std::uint64_t lower = atLeastA & ~aboveZ & ~x & high;
  return x - (lower >> 2);
}

// Whether text, folded, equals the already folded pattern.
bool FoldedEqual(const char* text, const char* folded, std::size_t n) {
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8)
    if (FoldWord(Load64(text + k)) != Load64(folded + k)) return false;
  for (; k < n; ++k)
    if (kFold[static_cast<unsigned char>(text[k])] != static_cast<unsigned char>(folded[k])) return false;
  return true;
}

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
  return out;
}

// Horspool's search, its shift table built once for all texts of a search.
class TSearcher {
public:
  TSearcher(std::string_view term, bool fold) : fold_(fold), term_(fold ? Folded(term) : std::string(term)) {
    const std::size_t m = term_.size();
    shift_.fill(m);
    for (std::size_t k = 0; k + 1 < m; ++k) shift_[static_cast<unsigned char>(term_[k])] = m - 1 - k;
    if (fold_)
      for (int c = 'a'; c <= 'z'; ++c) shift_[c] = shift_[c - 32];
  }

  bool In(std::string_view text) const {
    const std::size_t m = term_.size();
    if (text.size() < m) return false;
    const unsigned char last = static_cast<unsigned char>(term_[m - 1]);
    const char* t = text.data();
    for (std::size_t pos = 0, end = text.size() - m; pos <= end;) {
      const unsigned char c = static_cast<unsigned char>(t[pos + m - 1]);
      if ((fold_ ? kFold[c] : c) == last &&
          (fold_ ? FoldedEqual(t + pos, term_.data(), m - 1) : std::memcmp(t + pos, term_.data(), m - 1) == 0))
        return true;
      pos += shift_[c];
    }
    return false;
  }

private:
  bool fold_;
  std::string term_;
  std::array<std::size_t, 256> shift_{};
};

}  // namespace

int FindKeyPrefix(const TTextTable& table, int start, std::string_view pattern) {
  const std::string folded = Folded(pattern);
  for (int i = std::max(start, 0); i < table.TextCount; ++i) {
    const std::string_view key = table.Texts[i].Key;
    if (key.size() < folded.size()) continue;
    if (!folded.empty() && kFold[static_cast<unsigned char>(key[0])] != static_cast<unsigned char>(folded[0]))
      continue;  // most keys differ at once
    if (FoldedEqual(key.data(), folded.data(), folded.size())) return i;
  }
  return -1;
}

int FindInTexts(const TTextTable& table, int after, std::string_view term, bool ignoreCase) {
  if (term.empty()) return -1;
  const TSearcher searcher(term, ignoreCase);
  for (int i = std::max(after + 1, 0); i < table.TextCount; ++i)
    if (searcher.In(table.Texts[i].Text)) return i;
  return -1;
}

}  // namespace vorlix
