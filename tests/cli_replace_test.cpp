// replace through the real CLI: literal, regex, case, keys, breaks, dry run and refusals.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Runs replace on a small game and compares the texts it leaves with the expected ones. The global
// options go before the command and each case's own arguments after it. Search and replacement are
// passed in UTF-8, as typed, while stored and expected texts are bytes of a code page, so the
// tests also cover the conversion between the two. One dry run and the refusals are compared with
// the files' bytes from before the run.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::vector<std::string> Keys = {"CAR_1", "CAR_2", "MENU", "HELP"};
// Polizei stands in three spellings, so the number of changed texts tells whether case was
// ignored. 0x80 is € in Windows-1252, and the last text holds the CR LF that a typed \n has to
// find.
const std::vector<std::string> Ger = {"Polizei GT", "Die polizei: 48.000 \x80", "POLIZEI", "Eins\r\nZwei"};

TEST(CliReplace, ChangesWhatItShould) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> want;
    std::string wantLast;  // the summary line
  };
  // With --keys car_, the entry MENU stays although its text matches, which gives 2 instead of 3.
  // In the regex case a € typed as UTF-8 finds the byte 0x80, and "48.000 €" becomes "48000 EUR".
  // A typed \n stands for the whole CR LF: as replacement it writes both bytes, and replaced by a
  // blank it leaves no stray CR, giving "Eins Zwei".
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
    // Takes the last line. The search starts before the final line break: in "a\nb\n" it begins at
    // index 2, finds the break at 1 and keeps "b\n". With a single line rfind gives npos, and npos
    // + 1 wraps to 0, so the whole output is compared.
    EXPECT_EQ(r.Out.substr(r.Out.rfind('\n', r.Out.size() - 2) + 1), c.wantLast + "\n") << r.Out;
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(c.want));
    EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(c.want, true));
  }
}

// Case and word letters are the run's code page's: -i folds Ą and ą, Й and
// й; \w and \b know them. Keys keep a-z and A-Z.
TEST(CliReplace, CaseAndLettersAreTheCodePagesOwn) {
  struct TCase {
    const char* name;
    std::string codePage;
    std::vector<std::string> texts;  // in the code page
    std::vector<std::string> args;   // UTF-8, as typed
    std::vector<std::string> want;
  };
  // Windows-1250: "Okrążenie 1", "OKRĄŻENIE", "Ż\xF3łw".
  const std::vector<std::string> pol = {"Okr\xB9\xBF" "enie 1", "OKR\xA5\xAF" "ENIE", "\xAF\xF3\xB3w"};
  // Windows-1251: "гонка", "ГОНКА началась", "Главное меню", "менюшка".
  const std::vector<std::string> rus = {"\xE3\xEE\xED\xEA\xE0", "\xC3\xCE\xCD\xCA\xC0 \xED\xE0\xF7\xE0\xEB\xE0\xF1\xFC",
                                        "\xC3\xEB\xE0\xE2\xED\xEE\xE5 \xEC\xE5\xED\xFE", "\xEC\xE5\xED\xFE\xF8\xEA\xE0"};
  // The regex cases depend on which bytes count as letters. \bменю\b finds the word in "Главное
  // меню" but not in "менюшка", where ш follows. ^\w+$ passes over "Okrążenie 1" because of its
  // blank. [[:upper:]]+ takes only the Ż of "Żółw" but all of "OKRĄŻENIE".
  const std::vector<TCase> cases = {
      {"-i, Polish", "1250", pol, {"-i", "OKRĄŻENIE", "Runda"}, {"Runda 1", "Runda", pol[2]}},
      {"-i, Polish, small typed", "1250", pol, {"-i", "okrążenie", "Runda"}, {"Runda 1", "Runda", pol[2]}},
      {"-i, Russian", "1251", rus, {"-i", "ГОНКА", "X"}, {"X", "X \xED\xE0\xF7\xE0\xEB\xE0\xF1\xFC", rus[2], rus[3]}},
      {"case kept without -i", "1251", rus, {"ГОНКА", "X"}, {rus[0], "X \xED\xE0\xF7\xE0\xEB\xE0\xF1\xFC", rus[2], rus[3]}},
      {"\\b around a Cyrillic word", "1251", rus, {"--regex", "\\bменю\\b", "X"}, {rus[0], rus[1], "\xC3\xEB\xE0\xE2\xED\xEE\xE5 X", rus[3]}},
      {"\\w+ a whole Polish word", "1250", pol, {"--regex", "^\\w+$", "X"}, {pol[0], "X", "X"}},
      {"--regex -i, Russian", "1251", rus, {"--regex", "-i", "^гонка", "X"}, {"X", "X \xED\xE0\xF7\xE0\xEB\xE0\xF1\xFC", rus[2], rus[3]}},
      {"[[:upper:]] in Polish", "1250", pol, {"--regex", "[[:upper:]]+", "X"}, {"Xkr\xB9\xBF" "enie 1", "X", "X\xF3\xB3w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < c.texts.size(); ++i) keys.push_back("K" + std::to_string(i));
    game.WriteLanguage("POL", keys, c.texts);
    // The Russian texts are stored as POL too: --codepage decides how the bytes are read, not the
    // language's name.
    std::vector<std::string> args = {"--install-dir", game.Dir(), "--codepage", c.codePage, "replace", "POL"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(game.Read("text.POL"), OffsetTableFile(c.want));
  }
}

TEST(CliReplace, DryRunShowsAndLeavesEveryFile) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, Ger);
  // The list of names is compared as well, so a file newly created by the dry run would be
  // noticed.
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
  // EARLY holds the word twice, at its start and after "gewinnt das ", but counts as one changed
  // text.
  game.WriteLanguage("GER", {"LATE", "EARLY"}, {tail, "Rennen: " + tail.substr(0, 40)});
  const auto r = Cli({"--install-dir", game.Dir(), "replace", "GER", "--dry-run", "Rennen", "Lauf"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // In LATE the change is at index 32, so the preview starts 10 characters before it, with "winnt
  // das ". EARLY changes at index 0 and is shown from its start: 39 characters and the ellipsis.
  // Its new text is 2 shorter there, so the L of the second "Lauf" just fits.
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
  // An argument missing from the command line gives status 2; arguments that are complete but
  // unusable give 1. The pattern x occurs nowhere in LONG, so that case shows that length alone is
  // enough for a refusal.
  const std::vector<TCase> cases = {
      {"not in the code page", {"Polizei", "\xE2\x98\xBA"}, 1,
       "ERSATZ: das Zeichen „\xE2\x98\xBA“ (U+263A) lässt sich in Windows-1252 nicht darstellen"},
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
    // One character more than the 20000 that the next test expects to be accepted. The entry
    // follows the four shared ones, hence "Eintrag 4".
    ger.push_back(std::string(20001, 'a'));
    game.WriteLanguage("GER", keys, ger);
    const std::string b8 = game.Read("text.GER"), b16 = game.Read("unicodeText.GER");
    std::vector<std::string> args = {"--install-dir", game.Dir(), "replace", "GER"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.status) << r.Out;
    // For the case with an empty wantErr this holds for any output, so there the status is the
    // real check.
    EXPECT_NE(r.Err.find(c.wantErr), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.GER"), b8);
    EXPECT_EQ(game.Read("unicodeText.GER"), b16);
  }
}

TEST(CliReplace, NestedRegexOnTheLongestTextDoesNotOverflowTheStack) {
  // The recursion of the regex engine, as deep as the text is long, needs far more than a main thread's stack.
  TGameDir game;
  game.WriteLanguage("GER", {"LONG"}, {std::string(20000, 'a')});
  // The outer + lets one match cover the whole text, so a single x remains, not one for each
  // letter.
  const auto r = Cli({"--install-dir", game.Dir(), "replace", "GER", "--regex", "(((a)|(b))+)+", "x"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "1 Text geändert.\n");
  EXPECT_EQ(game.Load("GER")->Texts[0].Text, "x");
}

}  // namespace
