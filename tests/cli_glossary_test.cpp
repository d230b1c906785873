// check --glossary from outside: an entry whose reference holds a term as a
// word, case ignored, but whose text lacks the term's translation is a
// hint; a glossary without its columns is refused with its line.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include "workbook/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorlix::test;

namespace {

// Runs the built command-line program with the given arguments. The tests judge it by what a user
// sees: exit status, standard output, standard error and the files it leaves behind.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// Copies the UTF-8 form of the path byte by byte, because u8string() gives a std::u8string from
// C++20 on, which does not convert to std::string. The same text is expected again at the start of
// the error messages.
std::string PathText(const std::filesystem::path& p) {
  const auto u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

const std::vector<std::string> Keys = {"a", "b", "c", "d"};
// "The Police car" holds police as a word, "Policeman" only inside a longer one, so a search for
// the term must hit index 0 and leave index 1 alone.
const std::vector<std::string> Eng = {"The Police car", "Policeman", "Career mode", "Main Menu"};
// The game's texts hold one byte per character, here 0xFC for ü, while the glossaries below and
// the program's output are UTF-8. A comparison of raw bytes would never find "Hauptmenü".
const std::vector<std::string> Ger = {"Der Streifenwagen", "Polizist", "Karriere", "Hauptmen\xfc"};

TEST(CliGlossary, TermsInTheReferenceWithoutTheirTranslation) {
  struct TCase {
    const char* name;
    std::string glossary;
    std::string want;  // the lines under the heading
  };
  // The second glossary starts with a byte order mark, uses semicolons and writes HAUPTMENÜ in
  // capitals, so ignoring case has to cover Ü as well as ASCII letters. In the third, "Main  Menu"
  // with two spaces and "main menu" are expected to end in one hint for entry 3, with the term in
  // small letters and a single space.
  const std::vector<TCase> cases = {
      {"a term as a word, case ignored; not inside another word",
       "term,translation\npolice,Polizei\n", "GER 0 a: \"police\" aus ENG, aber nicht \"Polizei\"\n"},
      {"the translation found, case ignored and inside a word: no hint",
       "\xEF\xBB\xBFterm;translation;note\ncareer;karriere;\nmain menu;HAUPTMEN\xC3\x9C;\n", ""},
      {"a note, a multi-word term, columns in any order",
       "note,translation,term\nso im Handbuch,Laufbahn,career\nMen\xC3\xBC,Startmen\xC3\xBC,Main  Menu\n"
       "Men\xC3\xBC,Startmen\xC3\xBC,main menu\n",
       "GER 2 c: \"career\" aus ENG, aber nicht \"Laufbahn\" (so im Handbuch)\n"
       "GER 3 d: \"main menu\" aus ENG, aber nicht \"Startmenü\" (Menü)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    TScratchDir dir;
    game.WriteLanguage("ENG", Keys, Eng);
    game.WriteLanguage("GER", Keys, Ger);
    const auto file = dir.Path() / "glossar.csv";
    WriteFileBytes(file, c.glossary);
    const auto r = Cli({"--install-dir", game.Dir(), "check", "GER", "--glossary", PathText(file)});
    EXPECT_EQ(r.Status, 0) << r.Err;
    const std::string heading = "Glossar (verglichen mit ENG):\n";
    // A missing heading counts as empty text. Otherwise the output after the heading is cut to the
    // length of the wanted lines, which keeps the summary that follows out of the comparison.
    EXPECT_EQ(r.Out.find(heading) == std::string::npos ? "" : r.Out.substr(r.Out.find(heading) + heading.size(), c.want.size()),
              c.want)
        << r.Out;
    // With nothing wanted, the cut above is empty even if a heading was printed, so its absence
    // needs a check of its own.
    if (c.want.empty()) {
      EXPECT_EQ(r.Out.find("Glossar"), std::string::npos) << r.Out;
    }
    // The same check once more with --strict: hints now give status 3, and a glossary without
    // hints still gives 0.
    const auto strict = Cli({"--install-dir", game.Dir(), "check", "GER", "--glossary", PathText(file), "--strict"});
    EXPECT_EQ(strict.Status, c.want.empty() ? 0 : 3);
  }
}

TEST(CliGlossary, JsonHasItsOwnKind) {
  TGameDir game;
  TScratchDir dir;
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
  const auto file = dir.Path() / "g.csv";
  // The note column is there but its cell is empty, which the JSON must show as null and not as an
  // empty string.
  WriteFileBytes(file, "term,translation,note\npolice,Polizei,\n");
  const auto r = Cli({"--install-dir", game.Dir(), "check", "GER", "--glossary", PathText(file), "--format", "json"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // The quotation marks inside the message arrive escaped, and term and translation are repeated
  // as fields of their own, so a consumer need not take the German sentence apart.
  EXPECT_NE(r.Out.find("{\"kind\": \"glossary\", \"language\": \"GER\", \"index\": 0, \"key\": \"a\", \"message\": "
                       "\"\\\"police\\\" aus ENG, aber nicht \\\"Polizei\\\"\", \"term\": \"police\", "
                       "\"translation\": \"Polizei\", \"note\": null}"),
            std::string::npos)
      << r.Out;
}

TEST(CliGlossary, AGlossaryThatIsNoneIsRefusedWithItsLine) {
  TGameDir game;
  TScratchDir dir;
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
  struct TCase {
    std::string bytes;
    std::string want;  // after "FILE:"
  };
  const std::vector<TCase> cases = {
      {"begriff,übersetzung\na,b\n", "1: Dem Glossar fehlt die Spalte term (die erste Zeile nennt die Spalten: term, translation, note)"},
      {"term,translation\npolice,\n", "2: Im Glossar fehlt die Übersetzung (translation)"},
      {"term,translation\n\xE2\x82\xAC" "uro,x\n", ""},  // € is in Windows-1252: fine
      {"term,translation\npolice,\xC5\x81" "ad\n", "2: „Ład“ lässt sich in Windows-1252 nicht schreiben"},
      {"", "Das Glossar ist leer: es braucht die Spalten term und translation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const auto file = dir.Path() / "g.csv";
    WriteFileBytes(file, c.bytes);
    // The code page is fixed to 1252 because the cases depend on what it can hold: € has a place
    // in it, Ł has none.
    const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1252", "check", "GER", "--glossary", PathText(file)});
    if (c.want.empty()) {
      EXPECT_EQ(r.Status, 0) << r.Err;
      continue;
    }
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    // A wanted text that starts with a digit carries its line number and follows the path as
    // "FILE:2: ...", any other as "FILE: ...". Reading want[0] is fine here, as empty wants have
    // left the loop above.
    EXPECT_EQ(r.Err, PathText(file) + (c.want[0] >= '0' && c.want[0] <= '9' ? ":" : ": ") + c.want + "\n");
  }
}

// export --glossary: the terms each entry's reference holds go beside it
// for the translator, and the import of that very file takes none of it.
TEST(CliGlossary, ExportWritesTheTermsAsNotesThatImportNeverReads) {
  TGameDir game;
  TScratchDir dir;
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
  const auto glossary = dir.Path() / "g.csv";
  WriteFileBytes(glossary, "term,translation,note\npolice,Polizei,Marke\nmain menu,Hauptmen\xC3\xBC,\n");
  // Taken before any export, so that each round trip below can be compared with it byte for byte.
  const std::string before = game.Read("text.GER");
  struct TCase {
    const char* file;
    std::string want;  // in the exported file; "" for a workbook, read below
  };
  const std::vector<TCase> cases = {
      {"g.po", "#. Glossar: police = Polizei (Marke)\n"},
      {"g.xlf", "<note from=\"glossary\">Glossar: main menu = Hauptmenü</note>\n"},
      {"g.xlsx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto file = PathText(dir.Path() / c.file);
    // Exports GER with the glossary notes and imports the same file straight back. If a note were
    // taken for a text, text.GER would differ from its earlier bytes.
    const auto trip = RunExportThenImport(VORLIX_CLI, game.Dir(), "GER", file,
                                          {"--source", "ENG", "--glossary", PathText(glossary)});
    EXPECT_EQ(trip.Export.Status, 0) << trip.Export.Err;
    EXPECT_EQ(trip.Import.Status, 0) << trip.Import.Err;
    EXPECT_EQ(game.Read("text.GER"), before);
    if (!c.want.empty()) {
      const std::string bytes = ReadFileBytes(dir.Path() / c.file);
      EXPECT_NE(bytes.find(c.want), std::string::npos) << bytes;
      EXPECT_EQ(bytes.find("Policeman ="), std::string::npos);
      continue;
    }
    // An .xlsx is a Zip archive, where a search through the raw bytes would prove nothing, so the
    // workbook is read back into records.
    const auto book = vorlix::formats::ReadWorkbook(ReadFileBytes(dir.Path() / c.file), vorlix::formats::TWorkbookKind::Xlsx,
                                                    vorlix::TCodePage::Windows1252());
    const auto& header = book.Records.at(0).Fields;
    // The column is looked up by its heading, so the test does not depend on its position. If the
    // heading is missing, find gives the end and the result equals the number of fields, which the
    // assertion below catches before at() would throw.
    const auto column = std::find(header.begin(), header.end(), "Glossar (nicht importiert)") - header.begin();
    ASSERT_LT(column, static_cast<long>(header.size()));
    // Record 0 is the header, so record 1 is entry 0, "The Police car", and record 2 is entry 1,
    // "Policeman", whose note cell stays empty.
    EXPECT_EQ(book.Records.at(1).Fields.at(column), "Glossar: police = Polizei (Marke)");
    EXPECT_EQ(book.Records.at(2).Fields.at(column), "");
  }
}

}  // namespace
