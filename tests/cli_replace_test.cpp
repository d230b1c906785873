// replace through the real CLI: literal, regex, case, keys, breaks, dry run and refusals.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Starts replace on a scratch game with a single language and compares exit status, output and the
// stored bytes. Search and replacement are passed as UTF-8, while the texts are stored in code
// page 1252 and with CR LF, so the tests also cover the way between the two. Successful runs are
// checked against files built from the wanted texts, dry runs and refusals against the bytes read
// beforehand.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::vector<std::string> Keys = {"CAR_1", "CAR_2", "MENU", "HELP"};
// "Polizei" in three spellings separates exact from case-blind search; \x80 is the euro sign, and
// the last text has a line break.
const std::vector<std::string> Ger = {"Polizei GT", "Die polizei: 48.000 \x80", "POLIZEI", "Eins\r\nZwei"};

TEST(CliReplace, ChangesWhatItShould) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> want;
    std::string wantLast;  // the summary line
  };
  // "\\n" reaches the program as backslash and n, stands for the stored CR LF in the search and
  // becomes CR LF again in the replacement. In the regex case the groups take "48" and "000" and
  // give "48000 EUR". The keys case leaves MENU alone, though "POLIZEI" would match, because its
  // key does not contain "car_".
  const std::vector<TCase> cases = {
      {"literal, case kept", {"Polizei", "Streife"}, {"Streife GT", Ger[1], Ger[2], Ger[3]}, "1 Text geändert."},
      {"ignore case", {"-i", "polizei", "Streife"}, {"Streife GT", "Die Streife: 48.000 \x80", "Streife", Ger[3]},
       "3 Texte geändert."},
      {"keys", {"--ignore-case", "--keys", "car_", "polizei", "X"}, {"X GT", "Die X: 48.000 \x80", Ger[2], Ger[3]},
       "2 Texte geändert."},
      {"regex with groups", {"--regex", "(\\d+)\\.(\\d+) €", "$1$2 EUR"}, {Ger[0], "Die polizei: 48000 EUR", Ger[2], Ger[3]},
       "1 Text geändert."},
      {"the entry's own break", {"Eins\\nZwei", "Zwei\\nEins"}, {Ger[0], Ger[1], Ger[2], "Zwei\r\nEins"},
       "1 Text geändert."},
      {"regex across the break", {"--regex", "s\\n(Z)", "s $1"}, {Ger[0], Ger[1], Ger[2], "Eins Zwei"}, "1 Text geändert."},
      {"nothing found", {"Bus", "Tram"}, Ger, "0 Texte geändert."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("GER", Keys, Ger);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "replace", "GER"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Cuts out the last line. The search starts at size - 2 to pass over the final line break; if
    // there is no other, rfind gives npos, and npos + 1 is 0, the start of the output.
    EXPECT_EQ(r.Out.substr(r.Out.rfind('\n', r.Out.size() - 2) + 1), c.wantLast + "\n") << r.Out;
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(c.want));
    EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(c.want, true));
  }
}

TEST(CliReplace, DryRunShowsAndLeavesEveryFile) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, Ger);
  // The list of names would reveal a backup or temporary file left behind, which comparing
  // contents cannot.
  const auto before = game.Names();
  const std::string b8 = game.Read("text.GER"), b16 = game.Read("unicodeText.GER"), keys = game.Read("text.dbg");
  const auto r = Cli({"--install-dir", game.Dir(), "replace", "GER", "--dry-run", "-i", "polizei", "Streife"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "0 CAR_1: \"Polizei GT\" → \"Streife GT\"\n"
            "1 CAR_2: \"Die polizei: 48.000 €\" → \"Die Streife: 48.000 €\"\n"
            "2 MENU: \"POLIZEI\" → \"Streife\"\n"
            "3 Texte geändert.\nProbelauf: nichts gespeichert.\n");
  EXPECT_EQ(game.Read("text.GER"), b8);
  EXPECT_EQ(game.Read("unicodeText.GER"), b16);
  EXPECT_EQ(game.Read("text.dbg"), keys);
  EXPECT_EQ(game.Names(), before);
}

// A text longer than the preview shows where it changed, wherever that is.
TEST(CliReplace, DryRunShowsAChangeBeyondTheLengthOfThePreview) {
  TGameDir game;
  const std::string tail = "Wer zuerst ankommt, gewinnt das Rennen und das Geld.";  // 52 characters
  // In LATE the match starts after 32 characters, and the excerpt begins 10 before it, at "winnt".
  // EARLY changes at its very start, so its excerpt begins there and is cut to 39 characters plus
  // "…". Its second "Rennen" starts after 40 characters and falls outside; with the shorter "Lauf"
  // in front, the "L" of the second one moves into view.
  game.WriteLanguage("GER", {"LATE", "EARLY"}, {tail, "Rennen: " + tail.substr(0, 40)});
  const auto r = Cli({"--install-dir", game.Dir(), "replace", "GER", "--dry-run", "Rennen", "Lauf"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "0 LATE: \"…winnt das Rennen und das Geld.\" → \"…winnt das Lauf und das Geld.\"\n"
            "1 EARLY: \"Rennen: Wer zuerst ankommt, gewinnt das…\" → \"Lauf: Wer zuerst ankommt, gewinnt das L…\"\n"
            "2 Texte geändert.\nProbelauf: nichts gespeichert.\n");
}

TEST(CliReplace, RefusesWritingNothing) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string wantErr;
  };
  // A wrong regex or search is status 1, a missing argument 2; for the latter the empty wantErr
  // fits any message. The long text is in the game in all cases, yet "(" is reported as a bad
  // expression, so the pattern is judged before the lengths. In the last case no text needs to
  // contain "x": one over-long entry refuses the whole run.
  const std::vector<TCase> cases = {
      {"not in the code page", {"Polizei", "\xE2\x98\xBA"}, 1, "U+263A lässt sich in Windows-1252 nicht darstellen"},
      {"bad regex", {"--regex", "(", "x"}, 1, "ungültiger regulärer Ausdruck"},
      {"empty search", {"", "x"}, 1, "SUCHE ist leer"},
      {"missing replacement", {"Polizei"}, 2, ""},
      {"a text too long for a regex", {"--regex", "x", "y"}, 1, "Eintrag 4 \"LONG\": der Text ist für --regex zu lang"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    std::vector<std::string> keys = Keys, ger = Ger;
    keys.push_back("LONG");
    // One character more than the 20000 that the next test expects to be accepted; the two numbers
    // belong together.
    ger.push_back(std::string(20001, 'a'));
    game.WriteLanguage("GER", keys, ger);
    const std::string b8 = game.Read("text.GER"), b16 = game.Read("unicodeText.GER");
    std::vector<std::string> args = {"--install-dir", game.Dir(), "replace", "GER"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.status) << r.Out;
    EXPECT_NE(r.Err.find(c.wantErr), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.GER"), b8);
    EXPECT_EQ(game.Read("unicodeText.GER"), b16);
  }
}

TEST(CliReplace, NestedRegexOnTheLongestTextDoesNotOverflowTheStack) {
  // The recursion of the regex engine, as deep as the text is long, needs far more than a main thread's stack.
  TGameDir game;
  game.WriteLanguage("GER", {"LONG"}, {std::string(20000, 'a')});
  // Both outer groups repeat, so the engine has to keep state for each of the 20000 characters.
  // The whole text is one match and becomes a single "x"; a crash of the process would show as a
  // status other than 0.
  const auto r = Cli({"--install-dir", game.Dir(), "replace", "GER", "--regex", "(((a)|(b))+)+", "x"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "1 Text geändert.\n");
  EXPECT_EQ(game.Load("GER")->Texts[0].Text, "x");
}

}  // namespace
