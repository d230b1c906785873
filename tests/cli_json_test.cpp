// check and stats as JSON: exit status as without it, every string escaped.
// (Read back by a real JSON reader in tests/windows/wine_formats_test.sh.)
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Runs the program and hands back its status and streams. Most tests search the JSON as plain
// text, so even the spaces after colons and commas matter to them.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

TEST(CliJson, CheckExitsAsWithoutItAndEscapes) {
  struct TCase {
    const char* name;
    std::vector<std::string> ger;
    std::vector<std::string> extra;
    int status;
    std::string want;
  };
  // The position counts from one: in "Los" followed by 0x01 the control byte is the fourth. The
  // key holds a quotation mark and a tab, which must come out as \" and \t, and the key byte 0xE4
  // as the two UTF-8 bytes of ä. Three lines against two in ENG are only a hint, so status 3 needs
  // --strict there.
  const std::vector<TCase> cases = {
      {"clean", {"Los", "Hallo"}, {}, 0, "\"problemCount\": 0, \"hintCount\": 0"},
      {"a control byte, key with quote and tab",
       {"Los\x01", "Hallo"},
       {},
       3,
       "{\"kind\": \"text\", \"language\": \"GER\", \"index\": 0, \"key\": \"a\\\"\\tb\", \"message\": "
       "\"Steuerzeichen 0x01 an Stelle 4\"}"},
      {"a hint, strict", {"Los", "Hallo\r\nda\r\ndort"}, {"--strict"}, 3,
       "{\"kind\": \"more-lines\", \"language\": \"GER\", \"index\": 1, \"key\": \"\xC3\xA4\", \"message\": "
       "\"3 Zeilen, in ENG 2\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("ENG", {"a\"\tb", "\xE4"}, {"Go", "Hello\r\nthere"});
    game.WriteLanguage("GER", {"a\"\tb", "\xE4"}, c.ger);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "check", "GER", "--format", "json"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    EXPECT_NE(r.Out.find(c.want), std::string::npos) << r.Out;
    // No heading or notice may come before the object, or a JSON reader would fail at the first
    // character.
    EXPECT_EQ(r.Out.front(), '{');
  }
}

// Each problem carries its kind, and keys are shown in the code page of the
// language (here the run's), as export writes them: byte 0xB9 is "ą" in
// Windows-1250, in text and JSON and in import's messages alike.
TEST(CliJson, ProblemsCarryTheirKindAndKeysTheRunsCodePage) {
  TGameDir game;
  // The literal is split because the E after \xB9 is a hex digit. "dup" stands at 1 and 2 on
  // purpose, for the duplicate-key problem.
  game.WriteLanguage("ENG", {"K\xB9" "EY", "dup", "dup"}, {"Go", "a", "b"});
  game.WriteLanguage("POL", {"K\xB9" "EY", "dup", "dup"}, {"Los\x01", "a", "b"});
  const auto json = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "check", "POL", "--format", "json"});
  EXPECT_EQ(json.Status, 3) << json.Err;
  EXPECT_NE(json.Out.find("{\"kind\": \"text\", \"language\": \"POL\", \"index\": 0, \"key\": \"K\u0105EY\""),
            std::string::npos)
      << json.Out;
  // The second "dup" is the one reported, at index 2. Its language is given as DBG and not POL,
  // because the fault lies in the keys and not in a translation.
  EXPECT_NE(json.Out.find("{\"kind\": \"duplicate-key\", \"language\": \"DBG\", \"index\": 2"), std::string::npos)
      << json.Out;
  const auto text = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "check", "POL"});
  EXPECT_NE(text.Out.find("POL 0 K\u0105EY: Steuerzeichen 0x01"), std::string::npos) << text.Out;
  // The key is right but belongs to index 0, so the refusal quotes the key from the CSV beside the
  // one stored at index 1.
  const auto import = RunImportOf(VORLIX_CLI, game.Dir(), "POL", "k.csv", "index,key,text\n1,K\u0105EY,x\n",
                                  {"--codepage", "1250"});
  EXPECT_EQ(import.Status, 1);
  EXPECT_NE(import.Err.find("Schlüssel \"K\u0105EY\" passt nicht zu Index 1 (dort steht \"dup\")"), std::string::npos)
      << import.Err;
  // The opposite direction: now the key with ą comes from the game's own file and must be decoded
  // for the message.
  const auto mismatch = RunImportOf(VORLIX_CLI, game.Dir(), "POL", "k.csv", "index,key,text\n0,dup,x\n",
                                    {"--codepage", "1250"});
  EXPECT_NE(mismatch.Err.find("passt nicht zu Index 0 (dort steht \"K\u0105EY\")"), std::string::npos) << mismatch.Err;
}

TEST(CliJson, StatsPerLanguage) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b"}, {"Go", "Hello"});
  game.WriteLanguage("GER", {"a", "b"}, {"Los", "Hello"});
  const auto r = Cli({"--install-dir", game.Dir(), "stats", "--format", "json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Compared as a whole. "Hello" is the same in both languages, so GER has one equal and one
  // translated text, 50.0 percent; its characters are 3 + 5 = 8. For the reference a comparison
  // with itself says nothing, so those fields are null.
  EXPECT_EQ(r.Out,
            "{\"reference\": \"ENG\", \"languages\": [\n"
            "  {\"code\": \"ENG\", \"isReference\": true, \"entries\": 2, \"empty\": 0, \"equal\": null, \"translated\": null, "
            "\"words\": 2, \"characters\": 7, \"translatedPercent\": null},\n"
            "  {\"code\": \"GER\", \"isReference\": false, \"entries\": 2, \"empty\": 0, \"equal\": 1, \"translated\": 1, "
            "\"words\": 2, \"characters\": 8, \"translatedPercent\": 50.0}\n"
            "]}\n");
  // An unknown format is a wrong command line and gives 2, not the 3 that check uses for problems.
  EXPECT_EQ(Cli({"--install-dir", game.Dir(), "check", "--format", "yaml"}).Status, 2);
}

}  // namespace
