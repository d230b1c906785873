// The exchange formats' own rules: line breaks on import, workbook cells, c-format.
#include "formats/changes.h"
#include "formats/csv.h"
#include "formats/filelanguage.h"
#include "formats/placederror.h"
#include "formats/placeholders.h"
#include "formats/startrecord.h"
#include "formats/workbook.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::formats;
using vorlix::test::AllBytes;

namespace {

const vorlix::TCodePage kCp1252 = vorlix::TCodePage::Windows1252();

TEST(LineBreaks, RestoredOnlyWhereTheGameBreaksWithCrLf) {
  struct TCase {
    const char* name;
    std::string given, current, reference, want;
    bool languageCrLf = false;  // the language's other texts break with CR LF
  };
  const std::vector<TCase> cases = {
      {"spreadsheet's LF, current CR LF", "a\nb\nc", "x\r\ny", "", "a\r\nb\r\nc"},
      {"Poedit's LF, entry empty, reference CR LF", "a\nb", "", "x\r\ny", "a\r\nb"},
      {"current one line, reference CR LF", "a\nb", "x", "p\r\nq", "a\r\nb"},
      {"current holds lone LF: kept", "a\nb", "x\ny", "p\r\nq", "a\nb"},
      {"current mixes CR LF and LF: kept", "a\nb", "x\r\ny\nz", "", "a\nb"},
      {"current CR LF wins over reference LF", "a\nb", "x\r\ny", "p\nq", "a\r\nb"},
      {"current LF wins over reference CR LF", "a\nb", "x\ny", "p\r\nq", "a\nb"},
      {"nothing says CR LF", "a\nb", "", "", "a\nb"},
      {"given already CR LF", "a\r\nb", "x\r\ny", "", "a\r\nb"},
      {"given mixes CR LF and LF: meant as given", "a\r\nb\nc", "x\r\ny", "", "a\r\nb\nc"},
      {"lone CR is no break", "a\rb\nc", "x\r\ny", "", "a\rb\r\nc"},
      {"LF at both ends", "\na\n", "x\r\ny", "", "\r\na\r\n"},
      {"no break at all", "ab", "x\r\ny", "", "ab"},
      {"a new break, the language's CR LF", "a\nb", "x", "y", "a\r\nb", true},
      {"a new break, the language's LF", "a\nb", "x", "y", "a\nb", false},
      {"the reference's LF wins over the language", "a\nb", "x", "p\nq", "a\nb", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool restored = true;
    EXPECT_EQ(RestoreBreaks(c.given, c.current, c.reference, restored, c.languageCrLf), c.want);
    EXPECT_EQ(restored, c.want != c.given);
  }
}

TEST(WorkbookCells, EveryTextComesBackExactly) {
  // Back through FromCellText, and for all-CR-LF texts through the line-break rule, as the import does.
  for (const std::string& text :
       {AllBytes(), std::string("a\r\nb\r\n"), std::string("a\r\nb\nc"), std::string("a\rb"), std::string("\r\n"),
        std::string("  zwei  Leer  "), std::string(" \n x\r\n  "), std::string("\t"), std::string("")}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const std::string cell = FromCellText(ToCellText(text, kCp1252));
    const std::string bytes = ToCodePage(cell, 1, kCp1252);  // as ChangesFromRecords does
    bool restored = false;
    EXPECT_EQ(RestoreBreaks(bytes, text, "", restored), text);
  }
}

TEST(WorkbookCells, WhatSpreadsheetsLoseTravelsAsPictures) {
  EXPECT_EQ(ToCellText("a\r\nb", kCp1252), "a\nb");                          // every spreadsheet keeps LF
  EXPECT_EQ(ToCellText("a\r\nb\nc", kCp1252), "a\xE2\x90\x8D\nb\nc");          // mixed: the CR travels itself
  EXPECT_EQ(ToCellText("x\ty", kCp1252), "x\xE2\x90\x89y");                    // LibreOffice drops TAB in a cell
  EXPECT_EQ(ToCellText(" a  b", kCp1252), "\xE2\x90\xA0" "a \xE2\x90\xA0" "b");  // .ods keeps these only as markup
  EXPECT_EQ(ToCellText("\x81\x8d\x8f\x90\x9d", kCp1252), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");  // C1 as in CSV
  EXPECT_EQ(ToCellText("007", kCp1252), "007");
  EXPECT_EQ(ToCellText("\r\n", kCp1252), "\xE2\x90\x8D\xE2\x90\x8A");  // breaks alone: .ods would keep no cell
}

// Each entry may be named once: a record more than a language has entries is
// refused where it stands, before the rest of a file of millions is parsed.
TEST(Csv, MoreRecordsThanALanguageHoldsAreRefused) {
  std::string text = "index,text\n";
  for (int i = 0; i < 5000; ++i) text += "1,x\n";
  try {
    ParseCsv(text);
    ADD_FAILURE() << "5000 records accepted";
  } catch (const EPlacedError& e) {
    EXPECT_EQ(e.Line(), 4098);
    EXPECT_EQ(e.Text(), "mehr Datensätze, als eine Sprache Einträge haben kann (höchstens 4.096 und die Kopfzeile)");
  }
  text.resize(std::string("index,text\n").size() + 4096 * 4);
  EXPECT_EQ(ParseCsv(text).size(), 4097u);
}

TEST(Placeholders, CFormatOnlyWhereGettextAcceptsEveryOne) {
  struct TCase {
    const char* text;
    bool cFormat;
  };
  const std::vector<TCase> cases = {
      {"%d Punkte", true}, {"%s: %5.2f%%", true}, {"%-08lld", true}, {"50%% Rabatt", true},
      {"keine", false},     {"100%", false},       {"%I64d", false},  {"%y", false}, {"%d und %", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCFormat(c.text), c.cFormat) << c.text;
}

TEST(FileLanguage, TheNameNamesALanguageOfTheGameByConvention) {
  const std::vector<std::string> codes = {"ENG", "GER", "pol"};
  struct TCase {
    const char* path;
    std::string want;
  };
  const std::vector<TCase> cases = {
      {"ger.po", "GER"},           {"/home/anna/POL.xlsx", "pol"}, {"text.GER.csv", "GER"},
      {"pol_teil1.xlsx", "pol"},   {"Teil 2 eng.csv", "ENG"},       {"C:\\Texte\\eng-fix.csv", "ENG"},
      {"german.csv", ""},          {"engine.po", ""},               {"ger/patch.csv", ""},
      {"patch.csv", ""},           {"fra.csv", ""},                 {"GER", "GER"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageInFileName(c.path, codes), c.want) << c.path;
}

TEST(StartRecord, NamesTheGamesBytesAndForgivesTheSpreadsheetsLf) {
  EXPECT_EQ(StartRecord("Hallo\r\nWelt"), "nsktgfcc");  // exported files must keep matching
  EXPECT_EQ(StartRecord("").size(), 8u);
  EXPECT_TRUE(MatchesStart("Hallo\nWelt", StartRecord("Hallo\r\nWelt")));
  EXPECT_TRUE(MatchesStart("Hallo\nWelt", StartRecord("Hallo\nWelt")));
  EXPECT_FALSE(MatchesStart("Hallo Welt", StartRecord("Hallo\r\nWelt")));
  EXPECT_FALSE(MatchesStart("Hallo\r\nWelt", StartRecord("Hallo\nWelt")));
  EXPECT_EQ(StartInComments("Der Ausgangstext ist leer.\nvorlix-start: bcdf\nFRA: x"), "bcdf");
  EXPECT_EQ(StartInComments("FRA: vorlix-start: x"), "");
}

}  // namespace
