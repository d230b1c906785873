// Strings that share the bytes of the file they were loaded from must behave
// like values: they outlive their table and buffer, and changing one never
// changes another. Run under AddressSanitizer, these also catch bytes freed
// too early or never.
#include "reader.h"
#include "sharedstring.h"
#include "support/textfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace vorlix;
using namespace vorlix::test;

namespace {

TEST(SharedString, LoadedStringsOutliveTheirTable) {
  TGameDir game;
  game.WriteLanguage("ENG", {"KEY_A", "KEY_B"}, {"Alpha", "Beta"});
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, game.Dir(), "ENG", nullptr);
  const TText first = table->Texts[0];
  TSharedString moved = std::move(table->Texts[1].Text);
  table.reset();
  EXPECT_EQ(first.Key, "KEY_A");
  EXPECT_EQ(first.Text, "Alpha");
  EXPECT_EQ(moved, "Beta");
  EXPECT_EQ(std::strlen(first.Text.c_str()), 5u);
}

TEST(SharedString, LoadingAgainLeavesCopiesAlone) {
  TGameDir game;
  game.WriteLanguage("ENG", {"K0", "K1"}, {"Hello", "World"});
  game.WriteLanguage("GER", {"K0", "K1"}, {"Hallo", "Welt"});
  TTextTable table;
  LoadLanguage(table, game.Dir(), "ENG", nullptr);
  const TSharedString kept = table.Texts[0].Text;
  table.Texts[1].Text = "edited";
  LoadLanguage(table, game.Dir(), "GER", nullptr);
  LoadLanguage(table, game.Dir(), "GER", nullptr);  // the same bytes once more
  EXPECT_EQ(kept, "Hello");
  EXPECT_EQ(table.Texts[0].Text, "Hallo");
  EXPECT_EQ(table.Texts[1].Text, "Welt");
}

TEST(SharedString, AssigningBehavesLikeAValue) {
  TSharedString a("Polizei");
  TSharedString b = a;
  a = "Verfolgung";
  EXPECT_EQ(b, "Polizei");

  a = a.view().substr(3);  // from its own bytes
  EXPECT_EQ(a, "folgung");
  a = a;
  EXPECT_EQ(a, "folgung");

  TSharedString c = std::move(a);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(*a.c_str(), '\0');
  swap(b, c);
  EXPECT_EQ(b, "folgung");
  EXPECT_EQ(c, "Polizei");

  c = "";
  EXPECT_TRUE(c.empty());
  EXPECT_EQ(std::string(b.c_str()), "folgung");
}

TEST(SharedString, StringsLetGoOfWhileSharingKeepTheRest) {
  std::vector<TSharedString> s(3);
  {
    TSharedBuffer buffer(6);
    std::memcpy(buffer.data(), "ab\0cd\0", 6);
    TSharedBuffer::TShare share(buffer);
    share(s[0], buffer.data(), 2);
    share(s[1], buffer.data() + 3, 2);
    share(s[2], buffer.data() + 3, 1);
    share(s[2], buffer.data() + 4, 1);  // the same string twice
    s[0] = "own";                       // before the sharing is settled
    s[1] = TSharedString();
  }
  EXPECT_EQ(s[0], "own");
  EXPECT_TRUE(s[1].empty());
  EXPECT_EQ(s[2], "d");
}

}  // namespace
