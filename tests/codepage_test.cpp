#include "install/codepage.h"

#include <gtest/gtest.h>

using namespace vorlix;

TEST(Codepage, EveryByteFromOneTo255SurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Utf8ToCp1252(Cp1252ToUtf8(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(Codepage, KnownCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x80", "\u20ac"}, {"\xe4", "\u00e4"}, {"\x81", "\u0081"}, {"\x8d", "\u008d"}, {"\x8f", "\u008f"},
      {"\x90", "\u0090"}, {"\x9d", "\u009d"}, {"\x9f", "\u0178"}, {"\r\n", "\r\n"},
  };
  for (const auto& [cp, utf8] : cases) {
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8).value_or("<none>"), cp);
  }
}

TEST(Codepage, RefusesWhatTheCodePageCannotHold) {
  struct TCase {
    std::string utf8;
    std::size_t position;
    char32_t cp;
    bool broken;
  };
  const std::vector<TCase> cases = {
      {"ab\u4e2d", 2, 0x4E2D, false},
      {std::string("a\0b", 3), 1, 0, false},
      {"x\xff", 1, 0xFFFD, true},
      {"\xc3", 0, 0xFFFD, true},
      {"\xed\xa0\x80", 0, 0xFFFD, true},  // a surrogate
      {"\U0001F600", 0, 0x1F600, false},
  };
  for (const auto& c : cases) {
    TEncodeFailure f;
    EXPECT_FALSE(Utf8ToCp1252(c.utf8, &f));
    EXPECT_EQ(f.Position, c.position);
    EXPECT_EQ(f.CodePoint, c.cp);
    EXPECT_EQ(f.BrokenUtf8, c.broken);
  }
}
