// Length budgets from the game's own languages in check: a hint at the
// boundary and none below; with two languages the reference rule holds.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

TEST(CliBudget, CheckHintsPastTheLongestOtherLanguage) {
  struct TCase {
    const char* name;
    std::string ger;
    bool third;  // ITA present
    std::string want;  // the hint line, "" for none
  };
  const std::string twenty(20, 'x');
  const std::vector<TCase> cases = {
      {"twice the budget exactly", twenty, true, ""},
      {"one past twice the budget", twenty + "x", true,
       "GER 0 k: 21 Zeichen, in den anderen Sprachen höchstens 10 (mehr als das 2-fache)\n"},
      {"as many lines as the longest", "a\r\nb", true, ""},
      {"one line more than every language", "a\r\nb\r\nc", true,
       "GER 0 k: 3 Zeilen, in den anderen Sprachen höchstens 2\n"},
      // Without a third language only ENG measures, as before: 2 lines against its 1.
      {"two languages: against the reference", "a\r\nb", false, "GER 0 k: 2 Zeilen, in ENG 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("ENG", {"k"}, {"0123456789"});
    game.WriteLanguage("GER", {"k"}, {c.ger});
    if (c.third) game.WriteLanguage("ITA", {"k"}, {"abcd\r\nefgh"});
    const auto r = Cli({"--install-dir", game.Dir(), "check", "GER"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    if (c.want.empty()) EXPECT_EQ(r.Out.find("Hinweise"), std::string::npos) << r.Out;
    else EXPECT_NE(r.Out.find(c.want), std::string::npos) << r.Out;
  }
}

}  // namespace

namespace {

// The budget an export writes comes from the other languages only: a text
// too long does not raise its own limit.
TEST(CliBudget, ExportsTheBudgetOfTheOtherLanguagesOnly) {
  struct TCase {
    const char* format;
    std::string want;
  };
  const std::vector<TCase> cases = {
      {"po", "#. Länge: höchstens 4 Zeichen, 1 Zeile\n"},
      {"xliff", "maxwidth=\"4\" size-unit=\"char\""},
      {"xliff", "<note from=\"vorlix-cli\">Länge: höchstens 4 Zeichen, 1 Zeile</note>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    TGameDir game;
    game.WriteLanguage("ENG", {"RACE_LAP"}, {"Lap"});
    game.WriteLanguage("ITA", {"RACE_LAP"}, {"Giro"});
    game.WriteLanguage("GER", {"RACE_LAP"}, {"Rundenzahl"});
    const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "--source", "ENG", "--format", c.format});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find(c.want), std::string::npos) << r.Out;
  }
  // A game of one language has nothing to measure by.
  TGameDir game;
  game.WriteLanguage("GER", {"RACE_LAP"}, {"Rundenzahl"});
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "--format", "xliff"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out.find("maxwidth"), std::string::npos) << r.Out;
}

}  // namespace
