// The game's other languages beside each text, the length budget, and only
// what is left: in every export format, and never read back by import.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Exports the German texts of a small four-language game with vorlix-cli and checks what the other
// languages add to the result. The first test writes one file per format, looks for expected
// fragments, imports the file again and demands unchanged game files. The second counts the
// entries that --untranslated lets through, and the last checks how an unusable --context is
// refused. Cases share no state: each builds its own game folder from the constants below.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// The tests lean on these values: German b is empty and German c equals the English text, so both
// count as untranslated, while the Italian backslash and line break have to be escaped or quoted
// on export.
const std::vector<std::string> Keys = {"a", "b", "c"};
const std::vector<std::string> Eng = {"Go", "Two\r\nlines", "Same"};
const std::vector<std::string> Ger = {"Los", "", "Same"};
const std::vector<std::string> Ita = {"Via\\", "Due\r\nrighe lunghe", "Uguale"};
const std::vector<std::string> Fra = {"Allez", "Deux", "Pareil"};

void MakeGame(const TGameDir& game) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
  game.WriteLanguage("ITA", Keys, Ita);
  game.WriteLanguage("FRA", Keys, Fra);
}

TEST(CliContext, EveryFormatShowsTheOtherLanguagesAndImportIgnoresThem) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    std::string file;
    std::vector<std::string> want;     // in the exported file
    std::vector<std::string> notWant;  // not in it
  };
  // The limits follow from the texts: 5 is the length of "Allez", the longest a, and 15 is "Due"
  // plus "righe lunghe", 3 + 12, with the line break not counted. "all" leaves out the source ENG
  // and the target GER; named languages keep the order given and may be in lower case. The
  // workbook has no fragments to search for, so its case rests on the round trip alone.
  const std::vector<TCase> cases = {
      {"PO, all", {"--source", "ENG", "--context", "all"}, "ger.po",
       {"#. FRA: Allez\n#. ITA: Via\\\\\n#. Länge: höchstens 5 Zeichen, 1 Zeile\n#. vorlix-start: gmstjkqm\nmsgctxt \"a\"",
        "#. ITA: Due\\r\\nrighe lunghe\n#. Länge: höchstens 15 Zeichen, 2 Zeilen\n"},
       {"#. ENG:", "#. GER:"}},
      {"PO, two named", {"--source", "ENG", "--context", "ita,FRA"}, "ger.po", {"#. ITA: Via\\\\\n#. FRA: Allez\n"}, {}},
      {"CSV", {"--context", "ITA"}, "ger.csv", {"index,key,text,ITA,start\r\n0,a,Los,Via\\,gmstjkqm\r\n1,b,,\"Due\r\nrighe lunghe\",cqtpbrtg\r\n"}, {"Länge"}},
      {"XLIFF", {"--context", "ITA"}, "ger.xlf",
       {"<note from=\"ITA\">Due\nrighe lunghe</note>", "maxwidth=\"15\" size-unit=\"char\""}, {"from=\"FRA\""}},
      {"workbook", {"--source", "ENG", "--context", "ITA"}, "ger.xlsx", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
    TScratchDir dir;
    const std::string path = dir.Str() + "/" + c.file;
    const auto ex = RunExport(VORLIX_CLI, game.Dir(), "GER", path, c.args);
    ASSERT_EQ(ex.Status, 0) << ex.Err;
    std::string bytes = ReadFileBytes(path);
    for (const auto& w : c.want) EXPECT_NE(bytes.find(w), std::string::npos) << w << "\nin:\n" << bytes;
    for (const auto& w : c.notWant) EXPECT_EQ(bytes.find(w), std::string::npos) << w << "\nin:\n" << bytes;
    if (c.file == "ger.csv") {  // a context edited by hand is still not imported
      // The literal is four characters, V, i, a and one backslash, hence the 4; CSV holds the
      // backslash undoubled, unlike PO.
      bytes.replace(bytes.find("Via\\"), 4, "Anders");
      WriteFileBytes(path, bytes);
    }
    const auto im = RunImport(VORLIX_CLI, game.Dir(), "GER", path);
    ASSERT_EQ(im.Status, 0) << im.Err;
    // Only the first line is compared, so import may print more after its count.
    EXPECT_EQ(im.Out.substr(0, im.Out.find('\n')), "0 Texte geändert.");
    EXPECT_EQ(game.Read("text.GER"), before8);
    EXPECT_EQ(game.Read("unicodeText.GER"), before16);
  }
}

TEST(CliContext, UntranslatedWritesOnlyWhatIsLeft) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    std::string unit;  // what stands once per written entry
    std::vector<std::string> keys;
  };
  const std::vector<TCase> cases = {
      {"CSV", {"--format", "csv"}, "\r\n", {"b", "c"}},
      {"PO", {"--format", "po", "--source", "ENG"}, "msgctxt", {"b", "c"}},
      {"XLIFF", {"--format", "xliff"}, "<trans-unit", {"b", "c"}},
      // Against Italian, nothing of German equals its reference: only the empty text is left.
      {"PO against ITA", {"--format", "po", "--source", "ITA"}, "msgctxt", {"b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "export", "GER", "--untranslated"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::size_t count = 0;
    // Moving on by the length of the match counts occurrences that do not overlap.
    for (std::size_t at = 0; (at = r.Out.find(c.unit, at)) != std::string::npos; at += c.unit.size()) ++count;
    // CSV gives 3: the header and the records b and c, whose texts hold no line break that would
    // be counted too.
    EXPECT_EQ(count, c.keys.size() + (c.unit == "\r\n" ? 1 : 0)) << r.Out;  // CSV: and its header
    EXPECT_EQ(r.Out.find("Los"), std::string::npos) << r.Out;
  }
}

TEST(CliContext, UnknownContextLanguageIsRefused) {
  TGameDir game;
  MakeGame(game);
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "--format", "po", "--context", "XXX"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("text.XXX"), std::string::npos) << r.Err;
  // An empty name in the list is a wrong command line, status 2, even though ITA and FRA exist; a
  // well-formed name without a file is status 1.
  EXPECT_EQ(Cli({"--install-dir", game.Dir(), "export", "GER", "--context", "ITA,,FRA"}).Status, 2);
}

}  // namespace
