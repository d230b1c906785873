// The exchange formats' own rules: line breaks on import, workbook cells, c-format.
#include "exchange/changes.h"
#include "exchange/csv.h"
#include "exchange/filelanguage.h"
#include "exchange/placederror.h"
#include "textutil/placeholders.h"
#include "exchange/recordedcodepage.h"
#include "commands/replace.h"
#include "exchange/startrecord.h"
#include "workbook/workbook.h"
#include "exchange/xliffreader.h"
#include "tests/support/textfiles.h"
#ifndef _WIN32
#include "tests/support/zipfiles.h"
#endif

#include <gtest/gtest.h>

#include <functional>

using namespace vorlix::formats;
using vorlix::test::AllBytes;

namespace {

const vorlix::TCodePage kCp1252 = vorlix::TCodePage::Windows1252();

TEST(LineBreaks, RestoredOnlyWhereTheGameBreaksWithCrLf) {
  // The rows fix an order of precedence: the entry's current text decides if it has a line feed,
  // then the reference, and the language's habit only if neither has one. A given text that
  // already holds a CR LF is left as it is.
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
    // Starts as true so that RestoreBreaks has to write false itself when it changes nothing.
    bool restored = true;
    EXPECT_EQ(RestoreBreaks(c.given, c.current, c.reference, restored, c.languageCrLf), c.want);
    // The flag must be set exactly when the bytes differ from those given, so rows that expect the
    // input back also expect false.
    EXPECT_EQ(restored, c.want != c.given);
  }
}

TEST(WorkbookCells, EveryTextComesBackExactly) {
  // Back through FromCellText, and for all-CR-LF texts through the line-break rule, as the import does.
  for (const std::string& text :
       {AllBytes(), std::string("a\r\nb\r\n"), std::string("a\r\nb\nc"), std::string("a\rb"), std::string("\r\n"),
        std::string("  zwei  Leer  "), std::string(" \n x\r\n  "), std::string("\t"), std::string("")}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    // A text whose breaks are all CR LF leaves here with bare LF, "a\nb\n" for "a\r\nb\r\n", and
    // gets its CRs back only from RestoreBreaks below. The mixed "a\r\nb\nc" already has its CR
    // again at this point, because the cell carried it as a picture.
    const std::string cell = FromCellText(ToCellText(text, kCp1252));
    const std::string bytes = ToCodePage(cell, 1, kCp1252);  // as ChangesFromRecords does
    bool restored = false;
    // The reference is empty, so the entry's own text alone decides about the breaks.
    EXPECT_EQ(RestoreBreaks(bytes, text, "", restored), text);
  }
}

TEST(WorkbookCells, WhatSpreadsheetsLoseTravelsAsPictures) {
  EXPECT_EQ(ToCellText("a\r\nb", kCp1252), "a\nb");                          // every spreadsheet keeps LF
  EXPECT_EQ(ToCellText("a\r\nb\nc", kCp1252), "a\xE2\x90\x8D\nb\nc");          // mixed: the CR travels itself
  EXPECT_EQ(ToCellText("x\ty", kCp1252), "x\xE2\x90\x89y");                    // LibreOffice drops TAB in a cell
  // The leading space and the second of the two become U+2420, while the first of the pair stays a
  // plain space. The literal is split because \xA0 followed directly by a or b would be read as
  // one longer hex escape.
  EXPECT_EQ(ToCellText(" a  b", kCp1252), "\xE2\x90\xA0" "a \xE2\x90\xA0" "b");  // .ods keeps these only as markup
  // These five bytes have no character in Windows-1252. They travel as the code points of the same
  // number, 0x81 as U+0081, which is C2 81 in UTF-8.
  EXPECT_EQ(ToCellText("\x81\x8d\x8f\x90\x9d", kCp1252), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");  // C1 as in CSV
  EXPECT_EQ(ToCellText("007", kCp1252), "007");
  // Without a letter next to it even the LF becomes a picture, U+240A, instead of staying a break.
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
    EXPECT_EQ(e.Kind(), TFormatErrorKind::TooManyRecords);
    EXPECT_EQ(e.Facts().Limit, vorlix::MaxTexts);
    EXPECT_EQ(e.Line(), 4098);
    // The family's German as the user reads it, with its place.
    EXPECT_EQ(e.Text(), "mehr Datensätze, als eine Sprache Einträge haben kann (höchstens 4.096 und die Kopfzeile)");
    EXPECT_STREQ(e.InFile("de.csv").what(),
                 "de.csv:4098: mehr Datensätze, als eine Sprache Einträge haben kann (höchstens 4.096 und die Kopfzeile)");
  }
  // Each record "1,x\n" is 4 bytes long, so this keeps the header and exactly 4096 records.
  text.resize(std::string("index,text\n").size() + 4096 * 4);
  // The header row is part of the result, hence 4097.
  EXPECT_EQ(ParseCsv(text).size(), 4097u);
}

// Every reader and checker raises the kind of its fault with the facts the
// message is made of; the German comes from them alone.
TEST(FormatErrors, EachFaultRaisesItsKindWithItsFacts) {
  using K = TFormatErrorKind;
  // The elements opened here are never closed. The cases built on it only pass if the parser
  // raises its error at the offending element, before it meets the missing end tags.
  const std::string unit = "<?xml version=\"1.0\"?><xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">"
                           "<file><body><trans-unit id=\"a\">";
  const auto cp1250 = *vorlix::TCodePage::Find(1250);
  // Runs a replacement over a table of one entry. TextCount has to be set along with the entry, as
  // it gives the number of texts in use.
  const auto replace = [](std::string search, bool regex) {
    vorlix::TTextTable table;
    table.TextCount = 1;
    table.Texts[0].Key = "k";
    table.Texts[0].Text = "Text";
    TReplaceRequest request(kCp1252);
    request.Search = std::move(search);
    request.Replacement = "x";
    request.Regex = regex;
    ReplaceInTexts(table, request);
  };
  struct TCase {
    const char* name;
    std::function<void()> run;
    K kind;
    std::function<void(const TFormatErrorFacts&)> facts;
  };
  // For kinds where the test looks at the kind alone.
  const auto none = [](const TFormatErrorFacts&) {};
  const std::vector<TCase> cases = {
      {"CSV quote not closed", [] { ParseCsv("index,text\n1,\"x\n"); }, K::CsvQuoteOpen,
       [](const auto& f) { EXPECT_EQ(f.Line, 3); }},
      {"CSV quote misplaced", [] { ParseCsv("index,text\n1,x\"y\"\n"); }, K::CsvQuoteMisplaced,
       [](const auto& f) { EXPECT_EQ(f.Line, 2); }},
      {"CSV with a BOM read in a code page", [&] { CsvInputText("\xEF\xBB\xBFindex", cp1250, kCp1252); },
       K::CsvBomWithEncoding, [](const auto& f) { EXPECT_EQ(f.Name, "Windows-1250"); }},
      {"CSV not UTF-8", [] { CsvInputText("index,text\n1,\xE9\n", std::nullopt, kCp1252); }, K::CsvNotUtf8,
       [](const auto& f) {
         EXPECT_EQ(f.Line, 2);
         EXPECT_EQ(f.Name, "Windows-1252");
       }},
      {"XLIFF of another root", [] { ParseXliffUnits("<html/>"); }, K::NotXliffRoot,
       [](const auto& f) { EXPECT_EQ(f.Name, "html"); }},
      {"XLIFF empty", [] { ParseXliffUnits(""); }, K::XmlMalformed,
       [](const auto& f) { EXPECT_FALSE(f.Detail.empty()); }},
      {"XLIFF 2", [] { ParseXliffUnits("<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\"/>"); }, K::Xliff2, none},
      {"XLIFF markup in a text", [&] { ParseXliffUnits(unit + "<source>a<b/></source>"); }, K::XliffMisplaced,
       [](const auto& f) {
         EXPECT_EQ(f.Name, "b");
         EXPECT_EQ(f.Other, "source");
         EXPECT_EQ(f.Line, 1);
       }},
      {"XLIFF two targets", [&] { ParseXliffUnits(unit + "<target/><target/>"); }, K::XliffTwoTargets, none},
      {"XLIFF document type", [] { ParseXliffUnits("<!DOCTYPE x><xliff/>"); }, K::XmlDoctype, none},
      {"code page unknown", [] { RefuseOtherCodePage(" 9999 ", kCp1252); }, K::UnknownCodePage,
       [](const auto& f) { EXPECT_EQ(f.Name, "9999"); }},
      {"code page other", [] { RefuseOtherCodePage("1250", kCp1252); }, K::OtherCodePage,
       [](const auto& f) {
         // Value is the number the file claims and Other the name of the code page in use.
         EXPECT_EQ(f.Value, 1250);
         EXPECT_EQ(f.Other, "Windows-1252");
       }},
      {"language other", [] { RefuseOtherLanguage({"GER", "im Kopf"}, "ENG", ""); }, K::OtherLanguage,
       [](const auto& f) {
         EXPECT_EQ(f.Name, "GER");
         EXPECT_EQ(f.Other, "ENG");
       }},
      {"language other than confirmed", [] { RefuseOtherLanguage({"GER", "im Kopf"}, "ENG", "ITA"); },
       K::OtherLanguageConfirmed, [](const auto& f) { EXPECT_EQ(f.Other, "ITA"); }},
      {"replace: empty search", [&] { replace("", false); }, K::EmptySearch, none},
      {"replace: bad regex", [&] { replace("(", true); }, K::BadRegex, [](const auto& f) { EXPECT_EQ(f.Detail, "("); }},
      {"replace: beyond the code page", [&] { replace("\xD0\x96", false); }, K::ArgumentUnrepresentable,
       [](const auto& f) {
         // D0 96 is the UTF-8 form of U+0416, a Cyrillic letter that Windows-1252 lacks. Name
         // tells which argument held it, here the search text and not the replacement.
         EXPECT_EQ(f.Name, "SUCHE");
         EXPECT_EQ(f.CodePoint, U'\u0416');
       }},
      {"workbook no archive", [] { ReadWorkbook("kein Zip", TWorkbookKind::Ods, kCp1252); }, K::ZipNoDirectory,
       [](const auto& f) { EXPECT_EQ(f.Format, ".ods"); }},
#ifndef _WIN32
      {"workbook cell outside",
       [] {
         using namespace vorlix::test;
         // Row 70000 is possible in a spreadsheet but lies far beyond the 4096 texts of a
         // language. The error gives the cell as the file wrote it.
         const std::string row = "<row r=\"70000\"><c r=\"A70000\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
         ReadWorkbook(ZipArchive(XlsxMembers(row, "")), TWorkbookKind::Xlsx, kCp1252);
       },
       K::CellOutside, [](const auto& f) { EXPECT_EQ(f.Cell, "A70000"); }},
      {"workbook shared text missing",
       [] {
         using namespace vorlix::test;
         // Shared strings are numbered from 0 and the table has just one, so number 3 points to
         // nothing.
         ReadWorkbook(ZipArchive(XlsxMembers("<row r=\"1\">" + SharedCell("B1", 3) + "</row>", Si("a"))),
                      TWorkbookKind::Xlsx, kCp1252);
       },
       K::MissingSharedString, [](const auto& f) { EXPECT_EQ(f.Cell, "B1"); }},
      {"workbook member larger than it claims",
       [] {
         using namespace vorlix::test;
         auto members = XlsxMembers("", "");
         // The entry claims 3 bytes but unpacks to more. The error's Value repeats the claimed
         // size, not the real one.
         members[0].ClaimedSize = 3;
         ReadWorkbook(ZipArchive(members), TWorkbookKind::Xlsx, kCp1252);
       },
       K::ZipUnpacksMore, [](const auto& f) { EXPECT_EQ(f.Value, 3); }},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      ADD_FAILURE() << "no error";
    } catch (const EPlacedError& e) {
      // Not fatal, so the facts are still checked after a wrong kind. An exception of another type
      // is not caught here and ends the whole test.
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      c.facts(e.Facts());
    }
  }
}

TEST(Placeholders, CFormatOnlyWhereGettextAcceptsEveryOne) {
  struct TCase {
    const char* text;
    bool cFormat;
  };
  // A single directive that gettext does not accept spoils the text, as the lone percent sign in
  // "%d und %" does despite the valid %d. An escaped percent sign alone is enough for true, plain
  // text is not.
  const std::vector<TCase> cases = {
      {"%d Punkte", true}, {"%s: %5.2f%%", true}, {"%-08lld", true}, {"50%% Rabatt", true},
      {"keine", false},     {"100%", false},       {"%I64d", false},  {"%y", false}, {"%d und %", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCFormat(c.text), c.cFormat) << c.text;
}

TEST(FileLanguage, TheNameNamesALanguageOfTheGameByConvention) {
  // The mixed case is deliberate: names are compared without regard to case, but the answer uses
  // the game's own spelling, so POL.xlsx gives "pol".
  const std::vector<std::string> codes = {"ENG", "GER", "pol"};
  struct TCase {
    const char* path;
    std::string want;
  };
  // A code has to be a whole word of the file name, set off by a dot, space, underscore or hyphen;
  // "german" and "engine" only begin with one. Folders do not count, whether separated by slash or
  // backslash, and "fra" is no language of this game.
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
  // The record is eight letters long even for an empty text, so an empty start can be told from a
  // missing record.
  EXPECT_EQ(StartRecord("").size(), 8u);
  // A text with bare LF also matches the record of its CR LF form, since a spreadsheet may have
  // dropped the CRs. The reverse does not hold: the CR LF text two lines further down fails
  // against the LF record.
  EXPECT_TRUE(MatchesStart("Hallo\nWelt", StartRecord("Hallo\r\nWelt")));
  EXPECT_TRUE(MatchesStart("Hallo\nWelt", StartRecord("Hallo\nWelt")));
  EXPECT_FALSE(MatchesStart("Hallo Welt", StartRecord("Hallo\r\nWelt")));
  EXPECT_FALSE(MatchesStart("Hallo\r\nWelt", StartRecord("Hallo\nWelt")));
  EXPECT_EQ(StartInComments("Der Ausgangstext ist leer.\nvorlix-start: bcdf\nFRA: x"), "bcdf");
  // The marker counts only at the start of a line. Here it is part of another comment's text, so
  // the result is empty.
  EXPECT_EQ(StartInComments("FRA: vorlix-start: x"), "");
}

}  // namespace
