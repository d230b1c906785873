// stats on a game whose counts are known by construction.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// GER: 2 empty (one of them empty in ENG too), 2 equal to ENG, 3 translated.
// Words and characters: line breaks separate words and are no characters;
// a no-break space (0xA0) is a character inside a word.
const std::vector<std::string> Keys = {"k0", "k1", "k2", "k3", "k4", "k5", "k6"};
const std::vector<std::string> Eng = {"", "Start", "Ferrari 360", "Back", "Two\r\nlines", "Quit game", "%d km"};
const std::vector<std::string> Ger = {"", "", "Ferrari 360", "Zur\xfc" "ck", "Zwei\r\nZeilen", "Spiel\xa0" "beenden",
                                      "%d km"};
// ENG: 1 empty; words 0+1+2+1+2+2+2 = 10; characters 0+5+11+4+8+9+5 = 42.
// GER: words 0+0+2+1+2+1+2 = 8; characters 0+0+11+6+10+13+5 = 45.

void MakeGame(const TGameDir& game) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
  game.Write("text.FRA", OffsetTableFile(Eng));
  game.Write("unicodeText.FRA", OffsetTableFile(Eng, true));
}

TEST(CliStats, CountsEachLanguage) {
  TGameDir game;
  MakeGame(game);
  struct TCase {
    const char* name;
    std::vector<std::string> args;  // after "stats"
    std::string want;
  };
  const std::vector<TCase> cases = {
      // Translated share: 3 of the 6 entries that are not empty in both.
      {"table, every language",
       {},
       "Sprache  Einträge  leer  gleich ENG  übersetzt  Wörter  Zeichen  Anteil\n"
       "ENG             7     1           –          –      10       42       –\n"
       "FRA             7     1           6          0      10       42   0,0 %\n"
       "GER             7     2           2          3       8       45  50,0 %\n"},
      {"csv, one language",
       {"GER", "--format", "csv"},
       "code,reference,entries,empty,equal,translated,words,characters,translated_percent\r\n"
       "GER,ENG,7,2,2,3,8,45,50.0\r\n"},
      // Against GER, ENG's k1 counts as translated (GER is empty there); k0 is empty in both: 4 of 6.
      {"csv, other reference",
       {"ENG", "GER", "--source", "GER", "--format", "csv"},
       "code,reference,entries,empty,equal,translated,words,characters,translated_percent\r\n"
       "ENG,GER,7,1,2,4,10,42,66.7\r\n"
       "GER,,7,2,,,8,45,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "stats"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, c.want);
    EXPECT_EQ(r.Err, "");
  }
}

TEST(CliStats, WithoutReferenceCountsOnly) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, Ger);
  const auto r = Cli({"--install-dir", game.Dir(), "stats", "--format", "csv"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "code,reference,entries,empty,equal,translated,words,characters,translated_percent\r\n"
            "GER,,7,2,,,8,45,\r\n");
}

TEST(CliStats, RefusesWhatItCannotCount) {
  TGameDir game;
  MakeGame(game);
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{"stats", "POL"}, 1},                   // no such language
      {{"stats", "--source", "POL"}, 1},       // no such reference
      {{"stats", "--format", "xlsx"}, 2},      // a table or CSV only
  };
  for (const auto& [args, status] : cases) {
    SCOPED_TRACE(args.back());
    std::vector<std::string> all = {"--install-dir", game.Dir()};
    all.insert(all.end(), args.begin(), args.end());
    const auto r = Cli(all);
    EXPECT_EQ(r.Status, status) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

}  // namespace
