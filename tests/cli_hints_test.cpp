// The hints of check for translators: consistency and length against the
// reference language, under their own heading; the exit status changes only
// with --strict.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Starts the program as a user would. The first test compares both output streams in full, so a
// changed word or a changed order of lines shows up there.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::vector<std::string> Keys = {"a", "b", "c", "d", "e"};
// "Back" stands at 0 and 2 so that two translations of one text can disagree. "Press a key to
// start" has 20 characters, which puts the limit at the default ratio of 2 at exactly 40.
const std::vector<std::string> Eng = {"Back", "Return", "Back", "Press a key to start", "Quit"};
// Consistent, as long as ENG's texts and no longer: no hints.
const std::vector<std::string> Ger = {"Zur\xfc" "ck", "Umkehren", "Zur\xfc" "ck", "Taste dr\xfc" "cken zum Start", "Ende"};

// Takes the texts by value, so the shared Ger stays as it is and calls can be nested to change
// several entries. The index is not checked and must lie within the list.
std::vector<std::string> With(std::vector<std::string> texts, std::size_t i, const std::string& text) {
  texts[i] = text;
  return texts;
}

// The end of the summary line. No language is named on the command line, so both ENG and GER
// appear as checked.
const std::string Scope = " (geprüft: text.dbg, ENG, GER; Platzhalter verglichen mit ENG).\n";

TEST(CliHints, ListsEachGroupOnceAndEachLongText) {
  struct TCase {
    const char* name;
    std::vector<std::string> ger;
    std::vector<std::string> args;  // after "check"
    int status;
    std::string want;
  };
  // Twice the 20 characters of ENG's entry 3: 40 gives no hint, 41 does. With ratio 2.5 the limit
  // is 50 and 41 passes; with 1.5 it is 30 and 31 is reported.
  const std::string forty(40, 'x');
  // "Quit" has 4 characters, so "Spiel verlassen" with 15 is more than twice as long and still
  // gives no hint. In the empty case entries 0 and 1 share "" for different texts, and entry 0
  // differs from entry 2 for the same "Back"; neither may form a group. The last case shows 59
  // characters and the ellipsis, 60 in all, with CR and LF each drawn as one sign. Hints counted
  // as problems read "davon", hints beside a problem "dazu".
  const std::vector<TCase> cases = {
      {"sound game: as before", Ger, {}, 0, "Keine Probleme gefunden" + Scope},
      {"sound game, strict: as before", Ger, {"--strict"}, 0, "Keine Probleme gefunden" + Scope},
      {"one text translated two ways",
       With(Ger, 2, "Zur\xfc" "ck!"),
       {},
       0,
       "Hinweise (verglichen mit ENG):\n"
       "GER: \"Back\" aus ENG ist verschieden übersetzt (2 Einträge):\n"
       "  GER 0 a: \"Zurück\"\n"
       "  GER 2 c: \"Zurück!\"\n"
       "Keine Probleme gefunden, 1 Hinweis" + Scope},
      {"two texts translated the same",
       With(Ger, 1, "Zur\xfc" "ck"),
       {},
       0,
       "Hinweise (verglichen mit ENG):\n"
       "GER: \"Zurück\" übersetzt verschiedene Texte aus ENG (3 Einträge):\n"
       "  GER 0 a: \"Back\"\n"
       "  GER 1 b: \"Return\"\n"
       "  GER 2 c: \"Back\"\n"
       "Keine Probleme gefunden, 1 Hinweis" + Scope},
      {"more lines", With(Ger, 3, "Taste dr\xfc" "cken\r\nzum Start"), {}, 0,
       "Hinweise (verglichen mit ENG):\n"
       "GER 3 d: 2 Zeilen, in ENG 1\n"
       "Keine Probleme gefunden, 1 Hinweis" + Scope},
      {"longer than twice", With(Ger, 3, forty + "x"), {}, 0,
       "Hinweise (verglichen mit ENG):\n"
       "GER 3 d: 41 Zeichen, in ENG 20 (mehr als das 2-fache)\n"
       "Keine Probleme gefunden, 1 Hinweis" + Scope},
      {"exactly twice is no hint", With(Ger, 3, forty), {}, 0, "Keine Probleme gefunden" + Scope},
      {"another ratio, German comma", With(Ger, 3, forty + "x"), {"--max-length-ratio", "2,5"}, 0,
       "Keine Probleme gefunden" + Scope},
      {"a lower ratio", With(Ger, 3, std::string(31, 'x')), {"--max-length-ratio", "1.5"}, 0,
       "Hinweise (verglichen mit ENG):\n"
       "GER 3 d: 31 Zeichen, in ENG 20 (mehr als das 1,5-fache)\n"
       "Keine Probleme gefunden, 1 Hinweis" + Scope},
      {"short reference is not measured", With(Ger, 4, "Spiel verlassen"), {}, 0, "Keine Probleme gefunden" + Scope},
      {"empty translations form no group", With(With(Ger, 0, ""), 1, ""), {}, 0, "Keine Probleme gefunden" + Scope},
      {"strict counts hints as problems", With(Ger, 2, "Zur\xfc" "ck!"), {"--strict"}, 3,
       "Hinweise (verglichen mit ENG):\n"
       "GER: \"Back\" aus ENG ist verschieden übersetzt (2 Einträge):\n"
       "  GER 0 a: \"Zurück\"\n"
       "  GER 2 c: \"Zurück!\"\n"
       "1 Problem gefunden, davon 1 Hinweis" + Scope},
      {"a problem and a hint", With(Ger, 3, "%d\r\nTaste"), {}, 3,
       "GER 3 d: Platzhalter %d, in ENG aber keine\n"
       "Hinweise (verglichen mit ENG):\n"
       "GER 3 d: 2 Zeilen, in ENG 1\n"
       "1 Problem gefunden, dazu 1 Hinweis" + Scope},
      {"breaks shown visibly, long texts shortened",
       With(With(Ger, 0, "Zur\xfc" "ck\r\nnach oben " + std::string(60, '.')), 2, "Zur\xfc" "ck"),
       {},
       0,
       "Hinweise (verglichen mit ENG):\n"
       "GER: \"Back\" aus ENG ist verschieden übersetzt (2 Einträge):\n"
       "  GER 0 a: \"Zurück␍␊nach oben " + std::string(41, '.') + "…\"\n"
       "  GER 2 c: \"Zurück\"\n"
       "GER 0 a: 2 Zeilen, in ENG 1\n"
       "Keine Probleme gefunden, 2 Hinweise" + Scope},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Eng);
    game.WriteLanguage("GER", Keys, c.ger);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    EXPECT_EQ(r.Out, c.want);
    // This line is expected on standard error in every case, even when the check succeeds, so the
    // stream cannot be compared with an empty string.
    EXPECT_EQ(r.Err, NoFontsLine);
  }
}

TEST(CliHints, RefusesABadRatio) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Eng);
  for (const std::string ratio : {"0", "-1", "zwei", ""}) {
    SCOPED_TRACE(ratio);
    const auto r = Cli({"--install-dir", game.Dir(), "check", "--max-length-ratio", ratio});
    // Status 2 marks a wrong command line, apart from the 3 that check returns for problems.
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    // rfind with position 0 looks only at the start of the string, so this tests for a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(r.Err.rfind("vorlix-cli: Ungültiger Wert für --max-length-ratio", 0), 0u) << r.Err;
  }
}

}  // namespace
