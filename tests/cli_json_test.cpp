// check and stats as JSON: exit status as without it, every string escaped.
// (Read back by a real JSON reader in tests/windows/wine_formats_test.sh.)
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Checks the JSON that vorlix-cli prints for check and stats by comparing text, not by parsing it.
// Each test writes a small English and German pair into a fresh game directory, runs the program
// through Cli and looks at status and output. For check a telling fragment is enough, for stats
// the whole output must match.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

TEST(CliJson, CheckExitsAsWithoutItAndEscapes) {
  struct TCase {
    const char* name;
    std::vector<std::string> ger;
    std::vector<std::string> extra;
    int status;
    std::string want;
  };
  // The control byte follows three letters, so it is reported at position 4, counted from 1. In
  // the last case three lines stand against two in ENG, which only --strict turns into status 3.
  const std::vector<TCase> cases = {
      {"clean", {"Los", "Hallo"}, {}, 0, "\"problemCount\": 0, \"hintCount\": 0"},
      {"a control byte, key with quote and tab",
       {"Los\x01", "Hallo"},
       {},
       3,
       "{\"kind\": \"problem\", \"language\": \"GER\", \"index\": 0, \"key\": \"a\\\"\\tb\", \"message\": "
       "\"Steuerzeichen 0x01 an Stelle 4\"}"},
      {"a hint, strict", {"Los", "Hallo\r\nda\r\ndort"}, {"--strict"}, 3,
       "{\"kind\": \"more-lines\", \"language\": \"GER\", \"index\": 1, \"key\": \"\xC3\xA4\", \"message\": "
       "\"3 Zeilen, in ENG 2\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    // The first key needs escaping for its quote and tab. The second is the single byte E4, which
    // has to come out as the UTF-8 pair C3 A4.
    game.WriteLanguage("ENG", {"a\"\tb", "\xE4"}, {"Go", "Hello\r\nthere"});
    game.WriteLanguage("GER", {"a\"\tb", "\xE4"}, c.ger);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "check", "GER", "--format", "json"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    EXPECT_NE(r.Out.find(c.want), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.front(), '{');
  }
}

TEST(CliJson, StatsPerLanguage) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b"}, {"Go", "Hello"});
  game.WriteLanguage("GER", {"a", "b"}, {"Los", "Hello"});
  const auto r = Cli({"--install-dir", game.Dir(), "stats", "--format", "json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // "Hello" is the same in both languages, so GER has 1 equal and 1 translated of 2, hence 50.0.
  // The reference is not compared with itself and shows null there.
  EXPECT_EQ(r.Out,
            "{\"reference\": \"ENG\", \"languages\": [\n"
            "  {\"code\": \"ENG\", \"isReference\": true, \"entries\": 2, \"empty\": 0, \"equal\": null, \"translated\": null, "
            "\"words\": 2, \"characters\": 7, \"translatedPercent\": null},\n"
            "  {\"code\": \"GER\", \"isReference\": false, \"entries\": 2, \"empty\": 0, \"equal\": 1, \"translated\": 1, "
            "\"words\": 2, \"characters\": 8, \"translatedPercent\": 50.0}\n"
            "]}\n");
  EXPECT_EQ(Cli({"--install-dir", game.Dir(), "check", "--format", "yaml"}).Status, 2);
}

}  // namespace
