#include "text/ordering.h"

#include <gtest/gtest.h>

#include <random>

using namespace vorlix;

namespace {

TTextTable TableOf(const std::vector<std::string>& keys, const std::vector<std::string>& texts = {}) {
  TTextTable t;
  t.TextCount = static_cast<int>(keys.size());
  for (int i = 0; i < t.TextCount; ++i) {
    t.Texts[i].Key = keys[i];
    t.Texts[i].OrigIndex = i;
    if (i < static_cast<int>(texts.size())) t.Texts[i].Text = texts[i];
  }
  return t;
}

std::vector<int> Origins(const TTextTable& t) {
  std::vector<int> o;
  for (int i = 0; i < t.TextCount; ++i) o.push_back(t.Texts[i].OrigIndex);
  return o;
}

// The order the editor has always produced, step by step.
void ReferenceSort(TTextTable& t) {
  for (int i = 0; i < t.TextCount; ++i)
    for (int j = 0; j <= i; ++j)
      if (KeyLess(t.Texts[i].Key, t.Texts[j].Key)) std::swap(t.Texts[i], t.Texts[j]);
}

TEST(SortByKey, Examples) {
  struct TCase {
    std::vector<std::string> keys;
    std::vector<int> wantOrigins;
  };
  const std::vector<TCase> cases = {
      {{"b", "B", "a", "A"}, {3, 1, 2, 0}},  // upper case before lower case
      {{"ab", "a"}, {1, 0}},                 // a beginning sorts first
      {{"b", "b", "a"}, {2, 1, 0}},          // equal keys: the loop's order, not a stable one
      {{"a", "b", "c"}, {0, 1, 2}},
      {{"\xe4", "z", "Z"}, {2, 1, 0}},       // bytes above 0x7F after all ASCII
      {{}, {}},
  };
  for (const auto& c : cases) {
    auto t = TableOf(c.keys);
    SortByKey(t);
    EXPECT_EQ(Origins(t), c.wantOrigins);
  }
}

TEST(SortByKey, SlotsMoveAsWholeRecords) {
  auto t = TableOf({"b", "a"}, {"text of b", "text of a"});
  t.Texts[0].Offset = 100;
  SortByKey(t);
  EXPECT_EQ(t.Texts[1].Key, "b");
  EXPECT_EQ(t.Texts[1].Text, "text of b");
  EXPECT_EQ(t.Texts[1].Offset, 100);
}

TEST(SortByKey, GivesExactlyTheOrderOfTheDoubleLoop) {
  std::mt19937 rng(20261214);
  for (int round = 0; round < 400; ++round) {
    const int n = std::uniform_int_distribution<int>(0, round < 300 ? 40 : 600)(rng);
    const int distinct = std::uniform_int_distribution<int>(1, 12)(rng);
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
      const int k = std::uniform_int_distribution<int>(0, distinct - 1)(rng);
      keys.push_back(std::string(static_cast<std::size_t>(k % 3), 'p') + static_cast<char>('a' + k));
    }
    auto fast = TableOf(keys);
    auto slow = TableOf(keys);
    SortByKey(fast);
    ReferenceSort(slow);
    ASSERT_EQ(Origins(fast), Origins(slow)) << "round " << round;
  }
}

TEST(FindKeyPrefix, FoldsAsciiOnlyAndNeverWraps) {
  const auto t = TableOf({"S", "SPLASH", "spx", "Menu"});
  struct TCase {
    int start;
    std::string pattern;
    int want;
  };
  const std::vector<TCase> cases = {
      {0, "sp", 1}, {2, "sp", 2}, {3, "sp", -1}, {0, "s", 0}, {0, "SPLASHES", -1},
      {2, "", 2},   {0, "menu", 3}, {4, "", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindKeyPrefix(t, c.start, c.pattern), c.want) << c.start << " " << c.pattern;
}

TEST(FindInTexts, SearchesBelowTheStartRow) {
  const auto t = TableOf({"a", "b", "c", "d"}, {"Haus am See", "HAUS", "T\xfcr", "das haus"});
  struct TCase {
    int after;
    std::string term;
    bool ignoreCase;
    int want;
  };
  const std::vector<TCase> cases = {
      {0, "haus", true, 1},       {0, "haus", false, 3},   {1, "haus", true, 3},
      {3, "haus", true, -1},      {-1, "Haus", false, 0},  {0, "Haus am", true, -1},
      {0, "T\xdcR", true, -1},    // only a-z fold: the bytes of the umlauts differ
      {0, "t\xfcr", true, 2},     {0, "", true, -1},       {-1, "", false, -1},
      {0, "das haus und mehr", true, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindInTexts(t, c.after, c.term, c.ignoreCase), c.want) << c.after << " " << c.term;
}

TEST(FindInTexts, AgreesWithAPlainScan) {
  // Pairs of bytes that differ only in the bit that tells the case of a
  // letter, so that only a-z and A-Z may be taken as one; terms up to 45
  // bytes reach every way of comparing, texts up to 190 bytes the pieces
  // a short term is looked for in (64 positions at a time).
  std::mt19937 rng(7);
  const std::string alphabet = "aAbB @`[{\xe4\xc4";
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto random = [&](int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += alphabet[pick(0, static_cast<int>(alphabet.size()) - 1)];
    return s;
  };
  auto flipCase = [&](std::string s) {
    for (char& c : s)
      if (((c | 0x20) == 'a' || (c | 0x20) == 'b') && pick(0, 1)) c = static_cast<char>(c ^ 0x20);
    return s;
  };
  auto fold = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string term = random(pick(1, 45));
    std::string text = random(pick(0, 150));
    if (pick(0, 1)) text += flipCase(term) + random(pick(0, 10));  // often a near or true hit
    if (pick(0, 1) && !text.empty()) text[pick(0, static_cast<int>(text.size()) - 1)] ^= 0x20;
    const auto t = TableOf({"x", "y"}, {"", text});
    const bool exact = text.find(term) != std::string::npos;
    const bool folded = fold(text).find(fold(term)) != std::string::npos;
    ASSERT_EQ(FindInTexts(t, 0, term, false) == 1, exact) << text << " / " << term;
    ASSERT_EQ(FindInTexts(t, 0, term, true) == 1, folded) << text << " / " << term;
    const auto keys = TableOf({text});
    ASSERT_EQ(FindKeyPrefix(keys, 0, term) == 0, fold(text).rfind(fold(term), 0) == 0) << text << " / " << term;
  }
}

}  // namespace
