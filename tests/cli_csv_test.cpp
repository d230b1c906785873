// CSV as spreadsheet programs save it: byte-order mark, ';', Windows-1252.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Checks CSV in both directions against the bytes of the game's files. Export is compared byte for
// byte, import by rebuilding the expected text.GER and unicodeText.GER or by comparing them with
// copies read beforehand. Game texts are Windows-1252 bytes while the CSV is UTF-8 unless
// --encoding says otherwise, so the literals on the two sides differ for the same character.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::vector<std::string> Keys = {"menu", "a;b", "q"};
// The second text is a euro sign and an a-umlaut as single bytes; in the exported UTF-8 they
// become three bytes and two.
const std::vector<std::string> Texts = {"Hallo\r\nWelt", "\x80 und \xe4", ""};

TEST(CliCsv, ExcelExportIsMarkedAndSemicolonSeparated) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, Texts);
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "--excel"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "\xef\xbb\xbfindex;key;text;start\r\n"
            "0;menu;\"Hallo\r\nWelt\";nsktgfcc\r\n"
            "1;\"a;b\";\xe2\x82\xac und \xc3\xa4;cpllttjd\r\n"
            "2;q;;cqtpbrtg\r\n");
}

TEST(CliCsv, QuotesEveryFieldWithABreakOrCr) {
  // A lone CR unquoted would end the record for every CSV reader.
  TGameDir game;
  // The third entry has its CR in the key and a plain text, which shows that quoting is decided
  // field by field: the key is quoted, x is not.
  game.WriteLanguage("GER", {"cr", "lf", "k\rey"}, {"a\rb", "a\nb", "x"});
  const std::string before8 = game.Read("text.GER");
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "index,key,text,start\r\n0,cr,\"a\rb\",nphqnncs\r\n1,lf,\"a\nb\",mjkhpncs\r\n2,\"k\rey\",x,pgdscjmd\r\n");
  // Feeding the export back shows that a lone CR and a lone LF survive as they are and are not
  // turned into CR LF.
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
  // All four inputs ask for the same new text at index 1. The comma in it needs quotes only where
  // the comma is the separator; the third input also leaves out the key column and ends its lines
  // with a bare LF.
  const std::vector<TCase> cases = {
      {"comma with byte-order mark", bom + "index,key,text\r\n1,\"a;b\",\"\xc3\xbc, \xe2\x82\xac\"\r\n", {}},
      {"semicolon", "index;key;text\r\n1;\"a;b\";\xc3\xbc, \xe2\x82\xac\r\n", {}},
      {"semicolon with byte-order mark", bom + "index;text\n1;\"\xc3\xbc, \xe2\x82\xac\"\n", {}},
      {"Windows-1252 with the option", "index;key;text\r\n1;\"a;b\";\xfc, \x80\r\n", {"--encoding", "windows-1252"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("GER", Keys, Texts);
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "in.csv", c.csv, c.extraArgs);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // These inputs have no start column, so the output is expected to carry NoStartLine after the
    // count.
    EXPECT_EQ(r.Out, "1 Text geändert.\n" + NoStartLine);
    // The new text as the game stores it, u-umlaut 0xfc and euro 0x80; the entries the CSV does
    // not mention keep their texts.
    const std::vector<std::string> want = {Texts[0], "\xfc, \x80", Texts[2]};
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(want));
    EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(want, true));
  }
}

TEST(CliCsv, ExcelExportImportsUnchanged) {
  TGameDir game;
  const std::string all = AllBytes();
  // Two entries share the key "same" but differ in text, so a round trip that went by key alone
  // would mix them up.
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("GER", Keys, Texts);
    const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "in.csv", c.csv, c.extraArgs);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_NE(r.Err.find(c.wantInError), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.GER"), before8);
    EXPECT_EQ(game.Read("unicodeText.GER"), before16);
  }
}

}  // namespace
