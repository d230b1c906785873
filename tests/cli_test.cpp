/*
 * Starts the command-line program against a game folder built for the test and checks its exit
 * status, its output, its error text and the language files afterwards. Most tests call MakeGame
 * first, so their expectations rest on the same three entries, numbered 0 to 2, and then run Cli
 * or one of the import helpers. Where an import must change nothing, the files are read before the
 * run and compared after it, so that order matters. Expected statuses are 0 for success, 1 for
 * trouble with files or their contents and 2 for a wrong command line.
 */
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  return Run(VORLIX_CLI, args, env);
}

// Keys and texts that need quoting, a line break, umlauts and the euro sign.
void MakeGame(const TGameDir& game) {
  // Texts are given in the game's single-byte code page: \x80 is the euro sign and \xe4 is ä, as
  // in Windows-1252. The third text is empty on purpose. Other tests rely on these positions, such
  // as index 0 for b.menu, so a new entry belongs at the end and still changes the expected
  // exports.
  game.WriteLanguage("ENG", {"b.menu", "a, comma", "q\"uote"}, {"Hallo\r\nWelt", "\x80 und \xe4", ""});
}

TEST(CliExport, WritesCsvAsTheGameHoldsIt) {
  TGameDir game;
  MakeGame(game);
  const auto r = Cli({"--install-dir", game.Dir(), "export", "ENG"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Compared as a whole, so quoting and line ends count too: the line break inside the first text
  // stays within its quotes, the quote in the third key is doubled, the empty text is written
  // without quotes, and the code page bytes come out as UTF-8 (\x80 becomes \xe2\x82\xac).
  EXPECT_EQ(r.Out,
            "index,key,text,start\r\n"
            "0,b.menu,\"Hallo\r\nWelt\",nsktgfcc\r\n"
            "1,\"a, comma\",\xe2\x82\xac und \xc3\xa4,cpllttjd\r\n"
            "2,\"q\"\"uote\",,cqtpbrtg\r\n");
}

TEST(CliExport, SortsAndWritesToAFileWithOptionsOnEitherSide) {
  TGameDir game;
  MakeGame(game);
  TScratchDir out;
  const std::string file = out.Str() + "/sorted.csv";
  // Here --install-dir follows the command, while the test above puts it in front; both places
  // must work.
  const auto r = Cli({"export", "ENG", "--sorted", "-o", file, "--install-dir", game.Dir()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  const std::string csv = ReadFileBytes(file);
  // The header has 20 characters and its line end takes positions 20 and 21, so the search from 22
  // finds the end of the first record. The cut therefore holds the header and that record, "a,
  // comma", which sorts before b.menu but keeps its index 1.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n", 22)), "index,key,text,start\r\n1,\"a, comma\",\xe2\x82\xac und \xc3\xa4,cpllttjd");
  EXPECT_NE(csv.find("\r\n0,b.menu,"), std::string::npos);
}

TEST(CliImport, ChangesTextsAndSavesBothFiles) {
  TGameDir game;
  MakeGame(game);
  // The columns stand in another order than in an export and "note" is one the export does not
  // have, so columns must be found by their header names.
  const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "in.csv",
                             "key,index,text,note\r\n"
                             "b.menu,0,\"Guten\r\nTag\",x\r\n"
                             "\"a, comma\",1,\xe2\x82\xac und \xc3\xa4,y\r\n"
                             "\"q\"\"uote\",2,\"  Leerzeichen bleiben \",z\r\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Entry 1 carries the text the game already has, once converted from UTF-8, and is not counted:
  // three records, two changes.
  EXPECT_EQ(r.Out, "2 Texte geändert.\n" + NoStartLine);
  const std::vector<std::string> want = {"Guten\r\nTag", "\x80 und \xe4", "  Leerzeichen bleiben "};
  // Both files must hold the same three texts, the unchanged one included, and the spaces around
  // the last one must survive.
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(want));
  EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile(want, true));
}

// A language file marked read-only (on Windows the attribute, which Wine
// running as root would ignore; elsewhere no write permission, which root
// would ignore) is refused and nothing changes, as Windows itself does.
TEST(CliImport, ReadOnlyLanguageFileIsRefusedOnEveryPlatform) {
  // Either file alone must stop the import. With only one of them locked, a program that wrote the
  // other before noticing would leave the two out of step, which the comparisons below would show.
  for (const char* readOnly : {"text.ENG", "unicodeText.ENG"}) {
    SCOPED_TRACE(readOnly);
    TGameDir game;
    MakeGame(game);
    const auto file = game.TextDir() / readOnly;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
    // The list of names shows a temporary file left behind, which comparing the two contents would
    // miss.
    const auto names = game.Names();
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "in.csv", "index,text\r\n0,neu\r\n");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("Dateizugriff verweigert"), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.ENG"), before8);
    EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
    EXPECT_EQ(game.Names(), names);
    // Windows does not delete a read-only file, so write permission is given back before the
    // folder goes. The checks above are EXPECT and not ASSERT, so a failed one still reaches this
    // line.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  }
}

// The keys file is only read: read-only, as a game copied from a CD has
// it, it stops no import.
TEST(CliImport, AReadOnlyKeysFileIsOnlyRead) {
  TGameDir game;
  MakeGame(game);
  const auto keys = game.TextDir() / "text.dbg";
  std::filesystem::permissions(keys, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "in.csv", "index,text\r\n0,neu\r\n");
  std::filesystem::permissions(keys, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(r.Status, 0) << r.Err;
  // Status 0 alone would also fit an import that did nothing; the new text must really be in the
  // file.
  EXPECT_NE(game.Read("text.ENG").find("neu"), std::string::npos);
}

TEST(CliImport, ExportThenImportChangesNoByte) {
  TGameDir game;
  const std::string all = AllBytes();
  // Two entries share the key "same" but differ in text, so the import has to tell them apart by
  // index. Their texts also need quoting in the CSV.
  game.WriteLanguage("ENG", {"all", "empty", "same", "same"}, {all, "", "\"x\"", "a,b"});
  const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
  TScratchDir dir;
  const auto [ex, r] = RunExportThenImport(VORLIX_CLI, game.Dir(), "ENG", dir.Str() + "/all.csv");
  ASSERT_EQ(ex.Status, 0) << ex.Err;
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "0 Texte geändert.\n");
  EXPECT_EQ(game.Read("text.ENG"), before8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
}

TEST(CliImport, RefusesBadInputAndChangesNothing) {
  struct TCase {
    const char* name;
    std::string csv;
    std::string wantInError;
  };
  const std::vector<TCase> cases = {
      {"damaged quote", "index,text\r\n0,ok\r\n1,\"bad\"x\r\n", "bad.csv:3"},
      {"index out of range", "index,text\r\n3,x\r\n", "bad.csv:2: Index 3 gibt es nicht"},
      {"index not a number", "index,text\r\n-1,x\r\n", "bad.csv:2: \"-1\" ist kein Index"},
      {"index twice", "index,text\r\n0,x\r\n0,y\r\n", "bad.csv:3: Schlüssel \"b.menu\": Index 0 steht schon in Zeile 2"},
      {"key does not match", "index,key,text\r\n1,b.menu,x\r\n", "bad.csv:2: Schlüssel \"b.menu\" passt nicht"},
      {"character outside the code page", "index,text\r\n0,\xe4\xb8\xad\r\n", "U+4E2D"},
      {"zero character", std::string("index,text\r\n0,a\0b\r\n", 19), "U+0000"},
      {"header without text", "index,key\r\n0,b.menu\r\n", "\"index\" und \"text\""},
      {"short record", "index,text\r\n0\r\n", "bad.csv:2: 1 Felder statt 2"},
      {"start that is no record", "index,text,start\r\n0,x,12345678\r\n",
       "bad.csv:2: Schlüssel \"b.menu\": der Ausgangstext \"12345678\" ist nicht, wie der Export ihn schreibt"},
      {"empty file", "", "Kopfzeile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "bad.csv", c.csv);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.wantInError), std::string::npos) << r.Err;
    // Some expected texts, such as "U+4E2D" or "Kopfzeile", do not name the file, so that is
    // checked separately for every case.
    EXPECT_NE(r.Err.find("bad.csv"), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.ENG"), before8);
    EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
  }
}

TEST(Cli, ReportsUsageAndFileErrors) {
  TGameDir game;
  MakeGame(game);
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string wantInError;
  };
  // An empty wantInError is found in any text, so those cases check the status only.
  const std::vector<TCase> cases = {
      {"no command", {"--install-dir", game.Dir()}, 2, ""},
      {"unknown option", {"--install-dir", game.Dir(), "export", "ENG", "--frobnicate"}, 2, ""},
      {"missing code", {"--install-dir", game.Dir(), "export"}, 2, ""},
      {"missing language", {"--install-dir", game.Dir(), "export", "GER"}, 1,
       Sep + "Text" + Sep + "text.GER: Datei nicht gefunden"},
      {"game not found", {"languages"}, 1, "NFS: Hot Pursuit 2 konnte auf Deinem System nicht gefunden werden!"},
      {"missing csv", {"--install-dir", game.Dir(), "import", "ENG", "/nonexistent.csv"}, 1, "/nonexistent.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Cli(c.args);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    EXPECT_NE(r.Err.find(c.wantInError), std::string::npos) << r.Err;
  }
  const auto help = Cli({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("export"), std::string::npos);
}

TEST(Cli, PrintsEachErrorOnceWithItsPlace) {
  struct TCase {
    const char* name;
    std::function<void(const TGameDir&, const std::string& dir)> prepare;
    std::vector<std::string> args;  // after --install-dir; "@" stands for the scratch folder
    std::string wantErr;            // "@" and "#" stand for the scratch and game folders
  };
  const std::vector<TCase> cases = {
      // The reader's place in a damaged file: the entry and its byte.
      {"offset outside the file",
       [](const TGameDir& g, const std::string&) {
         // The first two offsets are two bytes apart, the length of "a" with its zero. The third,
         // 400 or 0x190, lies far past the end, and entries count from 0, hence "Eintrag 2, Byte
         // 0x190". The length 4 keeps the zeros in the string.
         g.Write("text.ENG", RawFile({12, 14, 400}, std::string("a\0b\0", 4)));
       },
       {"export", "ENG"},
       "#" + Sep + "Text" + Sep + "text.ENG: Versuch hinter dem Dateiende zu lesen (Eintrag 2, Byte 0x190)\n"},
      {"file and line of an import",
       [](const TGameDir&, const std::string& dir) { WriteFileBytes(dir + "/bad.csv", "index,text\r\n0,x\r\n0,y\r\n"); },
       {"import", "ENG", "@/bad.csv"},
       "@/bad.csv:3: Schlüssel \"b.menu\": Index 0 steht schon in Zeile 2\n"},
      // A missing file says what a missing language file says.
      {"file without a line", [](const TGameDir&, const std::string&) {}, {"import", "ENG", "@/none.csv"},
       "@/none.csv: Datei nicht gefunden\n"},
      {"missing language file", [](const TGameDir&, const std::string&) {}, {"export", "GER"},
       "#" + Sep + "Text" + Sep + "text.GER: Datei nicht gefunden\n"},
      {"a folder to import", [](const TGameDir&, const std::string& dir) { std::filesystem::create_directory(dir + "/in"); },
       {"import", "ENG", "@/in", "--format", "csv"}, "@/in: ist ein Ordner, keine Datei\n"},
      // An output names the folder that is missing, or that it is one, never a temporary.
      {"output in a missing folder", [](const TGameDir&, const std::string&) {}, {"export", "ENG", "-o", "@/none/eng.po"},
       "@/none/eng.po: den Ordner \"@/none\" gibt es nicht\n"},
      {"workbook in a missing folder", [](const TGameDir&, const std::string&) {}, {"export", "ENG", "-o", "@/none/eng.xlsx"},
       "@/none/eng.xlsx: den Ordner \"@/none\" gibt es nicht\n"},
      {"output a folder", [](const TGameDir&, const std::string& dir) { std::filesystem::create_directory(dir + "/out"); },
       {"export", "ENG", "-o", "@/out"}, "@/out: ist ein Ordner; bitte den Namen einer Datei darin nennen\n"},
  };
  // Replaces all markers, so "@" may occur twice in one message. The search restarts at the front
  // after each replacement, so the scratch path must contain neither marker and the game path no
  // "#".
  const auto fill = [](std::string s, const std::string& scratch, const std::string& gameDir) {
    for (std::size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, scratch);
    for (std::size_t at; (at = s.find('#')) != std::string::npos;) s.replace(at, 1, gameDir);
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    TScratchDir dir;
    // Comes after MakeGame, because a case may overwrite a file that MakeGame wrote.
    c.prepare(game, dir.Str());
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    for (const auto& a : c.args) args.push_back(fill(a, dir.Str(), game.Dir()));
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 1);
    // The whole error text is compared, not searched, so a message printed twice or an extra line
    // fails here.
    EXPECT_EQ(r.Err, fill(c.wantErr, dir.Str(), game.Dir()));
  }
}

TEST(Cli, ListsLanguages) {
  TGameDir game;
  // The files are empty, so the list has to come from the names alone: "ger" is shown in capitals,
  // the result is sorted, and dbg and num are not taken for languages.
  for (const char* f : {"text.dbg", "text.ger", "text.ENG", "text.num"}) game.Write(f, "");
  const auto r = Cli({"languages", "--install-dir", game.Dir()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "ENG\nGER\n");
}

}  // namespace
