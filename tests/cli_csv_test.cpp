// CSV as spreadsheet programs save it: byte-order mark, ';', Windows-1252.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Used for exports without -o, whose CSV arrives in Out. Imports go through RunImportOf, which
// takes the CSV's content as a string.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// Order matters: the index column of the CSVs counts from 0 in this order, so a row starting with
// 1 means "a;b". That key holds a ';' so that it needs quotes as soon as ';' is the separator.
const std::vector<std::string> Keys = {"menu", "a;b", "q"};
// Bytes in Windows-1252: 0x80 is €, 0xE4 is ä, which a UTF-8 export writes as E2 82 AC and C3 A4.
// The first text has a line break inside a field, the last one is empty and must come out as
// nothing between two separators.
const std::vector<std::string> Texts = {"Hallo\r\nWelt", "\x80 und \xe4", ""};

TEST(CliCsv, ExcelExportIsMarkedAndSemicolonSeparated) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, Texts);
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "--excel"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The whole output is compared, so mark, header, row order, line ends and quoting are all fixed
  // here. Quotes appear only where needed: around text 0 for its line break and around key 1 for
  // its ';'.
  EXPECT_EQ(r.Out,
            "\xef\xbb\xbfindex;key;text;start\r\n"
            "0;menu;\"Hallo\r\nWelt\";nsktgfcc\r\n"
            "1;\"a;b\";\xe2\x82\xac und \xc3\xa4;cpllttjd\r\n"
            "2;q;;cqtpbrtg\r\n");
}

TEST(CliCsv, QuotesEveryFieldWithABreakOrCr) {
  // A lone CR unquoted would end the record for every CSV reader.
  TGameDir game;
  // A lone CR in a text, a lone LF in a text and a CR in a key. Text "x" stays bare beside its
  // quoted key: quoting is decided for each field, not for the row.
  game.WriteLanguage("GER", {"cr", "lf", "k\rey"}, {"a\rb", "a\nb", "x"});
  const std::string before8 = game.Read("text.GER");
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "index,key,text,start\r\n0,cr,\"a\rb\",nphqnncs\r\n1,lf,\"a\nb\",mjkhpncs\r\n2,\"k\rey\",x,pgdscjmd\r\n");
  // The export's own output goes back in. A reader that turned the lone CR or LF into CRLF would
  // report changed texts instead of 0.
  const auto im = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "ger.csv", r.Out);
  ASSERT_EQ(im.Status, 0) << im.Err;
  EXPECT_EQ(im.Out, "0 Texte geändert.\n");
  EXPECT_EQ(game.Read("text.GER"), before8);
}

TEST(CliCsv, ImportsWhatSpreadsheetsSave) {
  const std::string bom = "\xef\xbb\xbf";
  struct TCase {
    const char* name;
    std::string csv;
    std::vector<std::string> extraArgs;
  };
  // Each file sets text 1 to "ü, €". The comma in it needs quotes where ',' separates, and must
  // not split the bare field where ';' does. The third file also ends its lines in LF alone and
  // has no key column.
  const std::vector<TCase> cases = {
      {"comma with byte-order mark", bom + "index,key,text\r\n1,\"a;b\",\"\xc3\xbc, \xe2\x82\xac\"\r\n", {}},
      {"semicolon", "index;key;text\r\n1;\"a;b\";\xc3\xbc, \xe2\x82\xac\r\n", {}},
      {"semicolon with byte-order mark", bom + "index;text\n1;\"\xc3\xbc, \xe2\x82\xac\"\n", {}},
      {"Windows-1252 with the option", "index;key;text\r\n1;\"a;b\";\xfc, \x80\r\n", {"--encoding", "windows-1252"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh game for each case, as an earlier import would already have set text 1 and the count
    // would be 0.
    TGameDir game;
    game.WriteLanguage("GER", Keys, Texts);
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "in.csv", c.csv, c.extraArgs);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // None of these files has the start column an export writes; NoStartLine then follows the
    // count.
    EXPECT_EQ(r.Out, "1 Text geändert.\n" + NoStartLine);
    // Rows 0 and 2 are not in the files and keep their texts. The new text is stored in the game's
    // code page: C3 BC becomes FC, E2 82 AC becomes 80.
    const std::vector<std::string> want = {Texts[0], "\xfc, \x80", Texts[2]};
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(want));
    EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(want, true));
  }
}

TEST(CliCsv, ExcelExportImportsUnchanged) {
  TGameDir game;
  const std::string all = AllBytes();
  // Two rows share the key "same" but differ in text, so a key alone cannot tell which row is
  // meant. The other fields hold the separator, every byte from 1 to 255, nothing at all, and
  // quotes that need escaping.
  game.WriteLanguage("GER", {"x;y", "all", "same", "same"}, {"a;b", all, "", "\"q\""});
  const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
  TScratchDir dir;
  const auto [ex, r] = RunExportThenImport(VORLIX_CLI, game.Dir(), "GER", dir.Str() + "/excel.csv", {"--excel"});
  ASSERT_EQ(ex.Status, 0) << ex.Err;
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "0 Texte geändert.\n");
  EXPECT_EQ(game.Read("text.GER"), before8);
  EXPECT_EQ(game.Read("unicodeText.GER"), before16);
}

TEST(CliCsv, RefusesTheWrongEncodingAndChangesNothing) {
  struct TCase {
    const char* name;
    std::string csv;
    std::vector<std::string> extraArgs;
    // 1 when the file's content is refused, 2 when the option names an unknown encoding.
    int status;
    std::string wantInError;
  };
  const std::vector<TCase> cases = {
      {"Windows-1252 read as UTF-8", "index,text\r\n0,ok\r\n1,f\xfcr\r\n", {}, 1,
       "in.csv:3: kein gültiges UTF-8"},
      {"the error names the option", "index,text\r\n1,\x80\r\n", {}, 1, "--encoding windows-1252"},
      {"UTF-8 with byte-order mark read as Windows-1252", "\xef\xbb\xbfindex,text\r\n1,x\r\n",
       {"--encoding", "windows-1252"}, 1, "ohne --encoding windows-1252"},
      {"unknown encoding", "index,text\r\n", {"--encoding", "latin9"}, 2, "latin9"},
      // Valid UTF-8 with a letter beyond ASCII is UTF-8: read as Windows-1250 it would be "NaciĹ›nij".
      {"UTF-8 read as Windows-1250", "index,text\r\n0,ok\r\n1,Naci\xc5\x9bnij\r\n", {"--encoding", "windows-1250"}, 1,
       "in.csv:3: die Datei ist gültiges UTF-8 (hier etwa „ś“), nicht Windows-1250: in Windows-1250 gelesen würde jeder "
       "Buchstabe außerhalb von ASCII zu mehreren falschen Zeichen. Bitte ohne --encoding windows-1250 einlesen"},
      {"UTF-16 read as Windows-1252", "\xff\xfei\0n\0", {"--encoding", "windows-1252"}, 1,
       "in.csv: Die Datei beginnt mit der UTF-16-Kennung (BOM), ist also UTF-16; bitte ohne --encoding windows-1252"},
      {"a byte ISO-8859-3 leaves undefined", "index,text\r\n1,\xa5\r\n", {"--encoding", "iso-8859-3"}, 1,
       "in.csv:2: das Byte 0xA5 ist in ISO-8859-3 kein Zeichen"},
      {"half a UTF-16 unit", "\xff\xfei\0n", {}, 1, "in.csv:1: fehlerhaftes UTF-16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("GER", Keys, Texts);
    const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "in.csv", c.csv, c.extraArgs);
    // EXPECT, not ASSERT: even after a wrong status the checks below still tell whether the game's
    // files were touched.
    EXPECT_EQ(r.Status, c.status);
    EXPECT_NE(r.Err.find(c.wantInError), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.GER"), before8);
    EXPECT_EQ(game.Read("unicodeText.GER"), before16);
  }
}

// The advice for a file that is not UTF-8 names the encoding whose letters
// its bytes form: ISO-8859-2 and Windows-1250 differ in ą ś ź Ą Ś Ź.
TEST(CliCsv, TheAdviceNamesTheEncodingTheBytesAreIn) {
  struct TCase {
    const char* name;
    std::string csv;
    std::string codePage;
    std::string want;
  };
  // The first two cases hold the same Polish letters and run in the same code page, so only the
  // bytes can decide: ś ą ź are B6 B1 BC in ISO-8859-2 but 9C B9 9F in Windows-1250, where B6 and
  // B1 are the signs ¶ and ±. Likewise F3 D4 C1 D2 D4 is "Старт" in KOI8-R but "уФБТФ" in
  // Windows-1251.
  const std::vector<TCase> cases = {
      {"ISO-8859-2", "index,text\r\n0,Naci\xb6" "nij \xb1 \xbc\r\n", "1250", "Wurde die Datei in ISO-8859-2 gespeichert? Dann mit --encoding iso-8859-2 einlesen"},
      {"Windows-1250", "index,text\r\n0,Naci\x9c" "nij \xb9 \x9f\r\n", "1250",
       "Wurde die Datei in Windows-1250 gespeichert (wie Excel es als \"ANSI\" tut)? Dann mit --encoding windows-1250"},
      // "Старт гонки": KOI8-R keeps the small letters where Windows-1251 has the capitals.
      {"KOI8-R", "index,text\r\n0,\xf3\xd4\xc1\xd2\xd4 \xc7\xcf\xce\xcb\xc9\r\n", "1251", "--encoding koi8-r"},
      {"Windows-1251", "index,text\r\n0,\xd1\xf2\xe0\xf0\xf2 \xe3\xee\xed\xea\xe8\r\n", "1251", "--encoding windows-1251"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("POL", {"k"}, {"x"});
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "POL", "in.csv", c.csv, {"--codepage", c.codePage});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("in.csv:2: kein gültiges UTF-8. Wurde die Datei in "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.want), std::string::npos) << r.Err;
  }
}

// The file's letters arrive as the game's bytes in the run's code page,
// whatever the file's encoding: "Naciśnij" is 4E 61 63 69 9C 6E 69 6A in
// Windows-1250.
TEST(CliCsv, ReadsUtf16AndTheIsoAndKoi8Encodings) {
  const std::u16string units = u"index\ttext\r\n0\tNaci\u015Bnij\r\n";
  // Writes the byte-order mark, then each unit as two bytes in the chosen order: ś, U+015B,
  // becomes 01 5B big-endian and 5B 01 little-endian.
  const auto utf16 = [&units](bool big) {
    std::string out = big ? "\xfe\xff" : "\xff\xfe";
    for (const char16_t u : units) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xff);
      // Braces build the string from two chars, so the zero high byte of an ASCII letter is kept.
      out += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
  };
  struct TCase {
    const char* name;
    std::string csv;
    std::vector<std::string> options;
  };
  // The UTF-16 files come without --encoding: their mark is enough to recognise them.
  const std::vector<TCase> cases = {
      {"UTF-16 little-endian, tabs (Excel's Unicode text)", utf16(false), {}},
      {"UTF-16 big-endian", utf16(true), {}},
      {"ISO-8859-2 (LibreOffice on Polish Linux)", "index,text\r\n0,Naci\xb6" "nij\r\n", {"--encoding", "iso-8859-2"}},
      {"Windows-1250", "index,text\r\n0,Naci\x9c" "nij\r\n", {"--encoding", "windows-1250"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("POL", {"k"}, {"x"});
    // --codepage is the game's side, --encoding the file's. With both given, B6 from an ISO-8859-2
    // file is stored as 9C.
    std::vector<std::string> options = {"--codepage", "1250"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "POL", "in.csv", c.csv, options);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(game.Load("POL")->Texts[0].Text, "Naci\x9c" "nij");
  }
  // KOI8-R into a Russian run: "старт" is F1 F2 E0 F0 F2 in Windows-1251.
  TGameDir game;
  game.WriteLanguage("RUS", {"k"}, {"x"});
  // The option takes the name in capitals too, though the advice writes it as koi8-r.
  const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "RUS", "in.csv", "index,text\r\n0,\xd3\xd4\xc1\xd2\xd4\r\n",
                             {"--codepage", "1251", "--encoding", "KOI8-R"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(game.Load("RUS")->Texts[0].Text, "\xf1\xf2\xe0\xf0\xf2");
}

// Letters a program could not save arrive as "?": said before saving.
TEST(CliCsv, SaysWhenLettersArrivedAsQuestionMarks) {
  TGameDir game;
  // The literal is split because 'e' is a hex digit and would otherwise be read as part of the
  // escape \xbf.
  game.WriteLanguage("POL", {"press", "lap"}, {"Naci\x9c" "nij", "Okr\xb9\xbf" "enie"});
  // Row 0 differs from the game only in '?' for ś and is warned about. Row 1 has a '?' for ą as
  // well, but its added '!' is a real edit, so it counts as changed without a warning.
  const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "POL", "in.csv", "index,text\r\n0,Naci?nij\r\n1,Okr?\xc5\xbc" "enie!\r\n",
                             {"--codepage", "1250"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Compares everything before the count, so the warning must come first and list row 0 alone. The
  // import still succeeds, with both texts counted.
  EXPECT_EQ(r.Out.substr(0, r.Out.find("2 Texte geändert.")),
            "Warnung: 1 Text unterscheidet sich vom Spiel nur durch „?“, wo das Spiel einen Buchstaben hat. Wurde die "
            "Datei in einer Codepage ohne diese Buchstaben gespeichert?\n"
            "  0 press: \"Naciśnij\" → \"Naci?nij\"\n");
}

}  // namespace
