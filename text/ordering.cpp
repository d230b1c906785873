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

std::uint64_t Load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A pattern compared byte for byte, or with a-z and A-Z as one. A text byte
// matches when (byte | bit) == want: when case is ignored, bit is 0x20 at the
// pattern's letters and want holds them in lower case, so that exactly the
// two cases of the letter match; elsewhere bit is 0 and want the byte itself.
class TPattern {
public:
  TPattern(std::string_view pattern, bool ignoreCase) : want_(pattern), bits_(pattern.size(), '\0') {
    if (ignoreCase)
      for (std::size_t k = 0; k < want_.size(); ++k)
        if (IsAsciiLetter(want_[k])) {
          want_[k] = static_cast<char>(want_[k] | 0x20);
          bits_[k] = 0x20;
        }
    const std::size_t n = want_.size();
    for (std::size_t w = 0; w < 3 && 8 * w + 8 <= n; ++w) head_[w] = WordAt(8 * w);
    if (n >= 8) last_ = WordAt(n - 8);
    if (n < 8) {
      // The first word of a text compared under a mask of n bytes.
      std::string want(8, '\0'), bits(8, '\0');
      want_.copy(want.data(), n);
      bits_.copy(bits.data(), n);
      head_[0] = {Load64(want.data()), Load64(bits.data())};
      std::memset(&shortMask_, 0xFF, n);
    }
  }

  std::size_t size() const { return want_.size(); }
  unsigned char Want(std::size_t k) const { return static_cast<unsigned char>(want_[k]); }
  bool MatchesByte(unsigned char c, std::size_t k) const { return (c | static_cast<unsigned char>(bits_[k])) == Want(k); }

  // Whether the size() bytes at text match; `available` >= size() bytes may
  // be read there. Most calls find a difference, and where it lies varies
  // from text to text, so up to 32 bytes are compared a word at a time
  // without a branch on what they hold, as an inlined memcmp would.
  bool Matches(const char* text, std::size_t available) const {
    const std::size_t n = want_.size();
    if (n < 8) {
      if (available >= 8) return (Differs(text, head_[0]) & shortMask_) == 0;
      unsigned diff = 0;
      for (std::size_t k = 0; k < n; ++k)
        diff |= static_cast<unsigned char>(text[k] | bits_[k]) ^ static_cast<unsigned char>(want_[k]);
      return diff == 0;
    }
    std::uint64_t diff = Differs(text + n - 8, last_) | Differs(text, head_[0]);
    if (n > 16) diff |= Differs(text + 8, head_[1]);
    if (n > 24) diff |= Differs(text + 16, head_[2]);
    if (diff || n <= 32) return diff == 0;
    for (std::size_t k = 24; k + 8 < n; k += 8)
      if (Differs(text + k, WordAt(k))) return false;
    return true;
  }

private:
  struct TWord {
    std::uint64_t Want = 0, Bits = 0;
  };
  TWord WordAt(std::size_t k) const { return {Load64(want_.data() + k), Load64(bits_.data() + k)}; }
  static std::uint64_t Differs(const char* text, TWord w) { return (Load64(text) | w.Bits) ^ w.Want; }

  std::string want_, bits_;
  std::array<TWord, 3> head_{};  // the words at 0, 8 and 16, as far as they lie in the pattern
  TWord last_{};                 // the last eight bytes
  std::uint64_t shortMask_ = 0;  // the bytes of a pattern shorter than a word
};

// Horspool's search, its shift table built once for all texts of a search.
class TSearcher {
public:
  TSearcher(std::string_view term, bool ignoreCase) : term_(term, ignoreCase) {
    const std::size_t m = term_.size();
    shift_.fill(m);
    for (std::size_t k = 0; k + 1 < m; ++k) shift_[term_.Want(k)] = m - 1 - k;
    if (ignoreCase)
      for (int c = 'A'; c <= 'Z'; ++c) shift_[c] = shift_[c + 32];
  }

  bool In(std::string_view text) const {
    const std::size_t m = term_.size();
    if (text.size() < m) return false;
    const char* t = text.data();
    for (std::size_t pos = 0, end = text.size() - m; pos <= end;) {
      const unsigned char c = static_cast<unsigned char>(t[pos + m - 1]);
      if (term_.MatchesByte(c, m - 1) && term_.Matches(t + pos, text.size() - pos)) return true;
      pos += shift_[c];
    }
    return false;
  }

private:
  TPattern term_;
  std::array<std::size_t, 256> shift_{};
};

}  // namespace

int FindKeyPrefix(const TTextTable& table, int start, std::string_view pattern) {
  const TPattern prefix(pattern, true);
  for (int i = std::max(start, 0); i < table.TextCount; ++i) {
    const std::string_view key = table.Texts[i].Key;
    if (key.size() >= prefix.size() && prefix.Matches(key.data(), key.size())) return i;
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
