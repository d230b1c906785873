// The names PO contexts give entries, and the printf placeholders check compares.
#include "exchange/entrynames.h"
#include "textutil/placeholders.h"

#include <gtest/gtest.h>

using namespace vorlix;
using namespace vorlix::formats;

namespace {

TEST(EntryNames, TellEveryEntryApartAndFindItBack) {
  struct TCase {
    std::vector<std::string> keys;
    std::vector<std::string> want;
  };
  const std::vector<TCase> cases = {
      {{"a", "b"}, {"a", "b"}},
      {{"a", "a", "b"}, {"a#0", "a#1", "b"}},
      {{"", "x"}, {"#0", "x"}},
      // A key that spells a generated name gets its index as well.
      {{"a#1", "a", "a"}, {"a#1#0", "a#1", "a#2"}},
      {{"a", "a", "a#0", "a#0#2"}, {"a#0", "a#1", "a#0#2", "a#0#2#3"}},
  };
  for (const auto& c : cases) {
    TTextTable table;
    table.TextCount = static_cast<int>(c.keys.size());
    // Slots in reverse: names follow file order, not display order.
    for (int i = 0; i < table.TextCount; ++i) {
      table.Texts[table.TextCount - 1 - i].Key = c.keys[i];
      table.Texts[table.TextCount - 1 - i].OrigIndex = i;
    }
    const auto names = EntryNames(table);
    EXPECT_EQ(names, c.want);
    const auto byName = EntryIndexByName(table);
    ASSERT_EQ(byName.size(), c.keys.size());
    for (int i = 0; i < table.TextCount; ++i) EXPECT_EQ(byName.at(names[i]), i);
  }
}

TEST(PrintfPlaceholders, ListsConversionsAsWritten) {
  struct TCase {
    std::string text;
    std::vector<std::string> want;
  };
  const std::vector<TCase> cases = {
      {"no placeholders", {}},
      {"%d of %s", {"%d", "%s"}},
      {"%5.2f%% and %-08.3lf", {"%5.2f", "%%", "%-08.3lf"}},
      {"%*d %.*s %I64d %hhx %ls", {"%*d", "%.*s", "%I64d", "%hhx", "%ls"}},
      {"100% sure", {"% s"}},
      {"trailing %", {"%"}},
      {"50%.", {"%."}},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintfPlaceholders(c.text), c.want) << c.text;
}

}  // namespace
