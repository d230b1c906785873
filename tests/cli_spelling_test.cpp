// check --spelling from outside: the unknown words of each entry as hints,
// names that stand unchanged in the reference not among them, in the texts'
// code page whatever the dictionary's own encoding; no dictionary, exit 1.
#include "tests/support/dictionaries.h"
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Runs check with spelling on games whose texts and dictionaries the tests mostly write
// themselves, and compares the report, the exit status and the error output. Unknown words are
// hints: they leave the status at 0 unless --strict is given, while a dictionary or word list that
// cannot be used ends the run with 1. TSpellingGame sets up the German case; the Polish and
// missing-dictionary tests build their own. The last test uses dictionaries installed on the
// system and depends on what it finds there.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

std::string PathText(const std::filesystem::path& p) {
  // u8string() gives UTF-8 on every platform, while string() on Windows would convert to the
  // narrow code page. The bytes are copied through iterators because in C++20 the result is a
  // std::u8string, which does not convert to std::string.
  const auto u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

const std::vector<std::string> Keys = {"a", "b", "c", "d"};
// ENG is also the list of excused names: Vorlix and Turbo are accepted in GER because they stand
// here in the same spelling.
const std::vector<std::string> Eng = {"Press a key to start", "Vorlix Turbo %d", "Back", "Race 3"};
const std::vector<std::string> Ger = {"Taste dr\xfc" "cken zum Start", "Vorlix Turbo %d", "Zurueck", "Rennen 3"};

// A game with ENG and GER, and a German dictionary in a directory of its own. Dic is the path for
// --dictionary, as UTF-8 text. ENG stays fixed, so a test varies just the GER texts, one for each
// of the four keys.
struct TSpellingGame {
  TGameDir Game;
  TScratchDir Dicts;
  std::string Dic;
  TSpellingGame(const std::vector<std::string>& ger = Ger) {
    Game.WriteLanguage("ENG", Keys, Eng);
    Game.WriteLanguage("GER", Keys, ger);
    Dic = PathText(WriteGermanDictionary(Dicts.Path()));
  }
};

// Follows directly after the count in the report's last line, hence the leading blank and the
// closing line break.
const std::string Scope = " (geprüft: text.dbg, GER; Platzhalter verglichen mit ENG; Rechtschreibung mit de_DE (GER)).\n";

TEST(CliSpelling, UnknownWordsAreHintsNamesAreNot) {
  struct TCase {
    const char* name;
    std::vector<std::string> ger;
    std::vector<std::string> args;  // after "check GER --dictionary DIC"
    int status;
    std::string want;
  };
  // With --strict the same hint counts as a problem and the status becomes 3. "Tatse" stands twice
  // in entry 0 but is reported once. "Vorlixx" is not spelled as in ENG, so it loses the
  // exemption. In the last case "Turbo Vorlix" is accepted in another order, so words are compared
  // one by one and not as a phrase.
  const std::vector<TCase> cases = {
      {"one wrong word; Vorlix and Turbo stand in ENG as they are", Ger, {}, 0,
       "Rechtschreibung GER (Wörterbuch de_DE):\n"
       "GER 2 c: \"Zurueck\" unbekannt; Vorschläge: Zurück\n"
       "Keine Probleme gefunden, 1 Hinweis" + Scope},
      {"strict: exit 3", Ger, {"--strict"}, 3,
       "Rechtschreibung GER (Wörterbuch de_DE):\n"
       "GER 2 c: \"Zurueck\" unbekannt; Vorschläge: Zurück\n"
       "1 Problem gefunden, davon 1 Hinweis" + Scope},
      {"each word once per entry, a name changed is a word",
       {"Tatse Tatse Taste", "Vorlixx Turbo %d", "Zur\xfc" "ck", "Rennen 3"}, {}, 0,
       "Rechtschreibung GER (Wörterbuch de_DE):\n"
       "GER 0 a: \"Tatse\" unbekannt; Vorschläge: Taste\n"
       "GER 1 b: \"Vorlixx\" unbekannt; keine Vorschläge\n"
       "Keine Probleme gefunden, 2 Hinweise" + Scope},
      {"nothing unknown", {"Taste", "Turbo Vorlix %d", "Zur\xfc" "ck", "Ende"}, {}, 0, "Keine Probleme gefunden" + Scope},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSpellingGame g(c.ger);
    std::vector<std::string> args = {"--install-dir", g.Game.Dir(), "check", "GER", "--dictionary", g.Dic};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    EXPECT_EQ(r.Out, c.want);
    // The error output is compared in full, so an extra warning, for instance about the
    // dictionary, would fail the case.
    EXPECT_EQ(r.Err, NoFontsLine);
  }
}

TEST(CliSpelling, JsonHasItsOwnKind) {
  TSpellingGame g;
  const auto r = Cli({"--install-dir", g.Game.Dir(), "check", "GER", "--dictionary", g.Dic, "--format", "json"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // The object is searched as one piece, which fixes the order of its fields and its spacing.
  // Word, dictionary and suggestions stand in fields of their own beside the message, so a reader
  // of the JSON need not take the German sentence apart.
  EXPECT_NE(r.Out.find("{\"kind\": \"spelling\", \"language\": \"GER\", \"index\": 2, \"key\": \"c\", "
                       "\"message\": \"\\\"Zurueck\\\" unbekannt; Vorschläge: Zurück\", \"word\": \"Zurueck\", "
                       "\"dictionary\": \"de_DE\", \"suggestions\": [\n  \"Zurück\"\n]}"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("\"hintCount\": 1"), std::string::npos) << r.Out;
}

TEST(CliSpelling, TheTeamsOwnWords) {
  // Nitro does not occur in ENG, so it is not excused as a name, and Zurueck is the word reported
  // above. Both have to be accepted through the list.
  TSpellingGame g({"Taste", "Nitro %d", "Zurueck", "Ende"});
  const auto words = g.Dicts.Path() / "unsere.txt";
  // The line starting with # is a comment in the list, not a word.
  WriteFileBytes(words, "# eigene W\xc3\xb6rter\nNitro\nZurueck\n");
  const auto r = Cli({"--install-dir", g.Game.Dir(), "check", "GER", "--dictionary", g.Dic, "--words", PathText(words)});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "Keine Probleme gefunden" + Scope);
  // A lone 0xE4 followed by f is not valid UTF-8. The bad line is the second, which the error
  // names.
  WriteFileBytes(words, "Nitro\nK\xe4" "fer\n");
  // This run asks for the system's dictionary instead of g.Dic. The error about the list must come
  // out the same whether or not a German one is installed.
  const auto bad = Cli({"--install-dir", g.Game.Dir(), "check", "GER", "--spelling", "--words", PathText(words)});
  EXPECT_EQ(bad.Status, 1);
  EXPECT_EQ(bad.Out, "");
  EXPECT_EQ(bad.Err, PathText(words) + ":2: kein gültiges UTF-8 (Wortlisten sind UTF-8)\n");
}

// Debian's pl_PL is ISO-8859-2; the texts are Windows-1250, where ś, ą, ź
// stand on other bytes. The wrong word and its suggestion come out right.
TEST(CliSpelling, APolishTextAgainstAnIso8859_2Dictionary) {
  TGameDir game;
  TScratchDir dicts;
  game.WriteLanguage("ENG", {"a", "b"}, {"Race", "Winner"});
  // The second text is "Zwycięzca łódź". Its ź is 0x9F in Windows-1250 but 0xBC in ISO-8859-2, so
  // comparing raw bytes would report a correct word. The suggestion needs the way back: its ś is
  // 0xB6 in the dictionary's encoding.
  game.WriteLanguage("POL", {"a", "b"}, {"Wyscig", "Zwyci\xea" "zca \xb3\xf3" "d\x9f"});  // 1250
  const auto dic = PathText(WritePolishDictionary(dicts.Path()));
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "check", "POL", "--dictionary", dic});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "Rechtschreibung POL (Wörterbuch pl_PL):\n"
            "POL 0 a: \"Wyscig\" unbekannt; Vorschläge: Wyścig\n"
            "Keine Probleme gefunden, 1 Hinweis (geprüft: text.dbg, POL; Platzhalter verglichen mit ENG; "
            "Rechtschreibung mit pl_PL (POL)).\n");
}

TEST(CliSpelling, NoDictionaryExitsWithWhereItLooked) {
  TGameDir game;
  game.WriteLanguage("XYZ", {"a"}, {"Text"});
  const auto r = Cli({"--install-dir", game.Dir(), "check", "XYZ", "--spelling"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, "");
  // rfind with position 0 can match only at the start, so this tests how the message begins. The
  // places searched differ by platform and are checked below.
  EXPECT_EQ(r.Err.rfind("vorlix-cli: Kein Wörterbuch für XYZ gefunden; gesucht in ", 0), 0u) << r.Err;
#ifdef _WIN32
  EXPECT_NE(r.Err.find("in den Ordner dictionaries neben dem Programm"), std::string::npos) << r.Err;
#else
  EXPECT_NE(r.Err.find("/usr/share/hunspell, /usr/share/myspell"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("Debian hat kein Paket dafür"), std::string::npos) << r.Err;
#endif
  EXPECT_NE(r.Err.find("--dictionary NAME oder --dictionary DATEI.dic"), std::string::npos) << r.Err;

  // A dictionary asked for by name gets a message of its own, which repeats the name and not the
  // language.
  const auto named = Cli({"--install-dir", game.Dir(), "check", "XYZ", "--dictionary", "xx_YY"});
  EXPECT_EQ(named.Status, 1);
  EXPECT_EQ(named.Err.rfind("vorlix-cli: Das Wörterbuch „xx_YY“ gibt es nicht; gesucht in ", 0), 0u) << named.Err;
}

#ifndef _WIN32
// With Debian's package installed, the language's own dictionary is found
// by its code, and its message names the package when it is missing.
TEST(CliSpelling, DebiansDictionariesByTheLanguageCode) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"Race"});
  game.WriteLanguage("GER", {"a"}, {"Rennen Ranen"});
  game.WriteLanguage("SWE", {"a"}, {"Lopp"});
  // Without the package there is nothing to look up, so the test is skipped instead of failing.
  if (!std::filesystem::exists("/usr/share/hunspell/de_DE.dic")) GTEST_SKIP() << "hunspell-de-de fehlt";
  const auto r = Cli({"--install-dir", game.Dir(), "check", "GER", "--spelling"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // The search stops before the suggestions, as these depend on the dictionary installed.
  EXPECT_NE(r.Out.find("GER 0 a: \"Ranen\" unbekannt; Vorschläge: "), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.find("\"Rennen\""), std::string::npos) << r.Out;
  // With a Swedish dictionary installed the message about a missing one cannot be provoked, so the
  // test ends here as passed.
  if (std::filesystem::exists("/usr/share/hunspell/sv_SE.dic")) return;
  const auto none = Cli({"--install-dir", game.Dir(), "check", "SWE", "--spelling"});
  EXPECT_EQ(none.Status, 1);
  EXPECT_NE(none.Err.find("Kein Wörterbuch für SWE (sv_SE) gefunden"), std::string::npos) << none.Err;
  EXPECT_NE(none.Err.find("sudo apt install hunspell-sv"), std::string::npos) << none.Err;
}
#endif

}  // namespace
