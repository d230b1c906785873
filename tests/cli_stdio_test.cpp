// "-" as standard input and output, through real pipes: export and diff
// into a pipe, import from one. A pipe gives its bytes once and has no
// extension to tell the format.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace vorlix::test;

namespace {

// Sends export and diff through a pipe into import, and feeds import fixed bytes on standard
// input, then compares messages, exit statuses and the games' text files. MakeGame gives every
// game the same four keys and ENG texts, so two games differ only in their GER. RunPiped returns
// two results, From for the writing process and To for the reading one; both are checked, because
// either side can fail by itself.
const std::vector<std::string> Keys = {"a", "b", "c", "d"};
const std::vector<std::string> Eng = {"Hello\r\nWorld", "%d points", "\x80 and \xe4", ""};
// Holds what a careless transfer would spoil: CR LF within a text, single bytes above 0x7F, a tab,
// the control byte 0x01, and a text where ENG is empty.
const std::vector<std::string> Ger = {"Hallo\r\nWelt", "%d Punkte", "\x80 und \xe4\t\x01", "leer"};
// Differs from Ger in all four entries, so a complete import has to report 4 changed texts.
const std::vector<std::string> Stale = {"alt", "alt", "alt", "alt"};

void MakeGame(const TGameDir& game, const std::vector<std::string>& ger) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, ger);
}

// The formats that travel through a pipe.
std::vector<std::string> PipedFormats() { return {"csv", "po", "xlsx"}; }

TEST(CliStdio, ExportIntoAPipeImportsFromIt) {
  for (const std::string& format : PipedFormats()) {
    SCOPED_TRACE(format);
    TGameDir from, to;
    MakeGame(from, Ger);
    MakeGame(to, Stale);
    std::vector<std::string> exportArgs = {"--install-dir", from.Dir(), "export", "GER", "--format", format, "-o", "-"};
    // PO and xlsx are exported with ENG as the source language, csv without one, so both kinds of
    // export cross the pipe.
    if (format != "csv") exportArgs.insert(exportArgs.end(), {"--source", "ENG"});
    // The piped file holds GER just as it was exported, while the target game has "alt"
    // everywhere. An ordinary import would take that for changes made in the game and keep them;
    // --ignore-start lets the file's texts in.
    const auto p = RunPiped(VORLIX_CLI, exportArgs, {"--install-dir", to.Dir(), "import", "GER", "-", "--format", format, "--ignore-start"});
    EXPECT_EQ(p.From.Status, 0) << p.From.Err;
    EXPECT_EQ(p.To.Status, 0) << p.To.Err;
    // The leading line feed ties the 4 to the start of a line, so "14 Texte" would not match. It
    // also shows that other output comes before the count.
    EXPECT_NE(p.To.Out.find("\n4 Texte geändert.\n"), std::string::npos) << p.To.Out;
    EXPECT_EQ(to.Read("text.GER"), from.Read("text.GER"));
    EXPECT_EQ(to.Read("unicodeText.GER"), from.Read("unicodeText.GER"));
  }
}

TEST(CliStdio, DiffIntoAPipeMakesTheOtherGameEqual) {
  TGameDir mine, other;
  MakeGame(mine, Ger);
  // Entries 1 and 3 differ from Ger and entries 0 and 2 are equal, which gives the count of 2 on
  // both sides of the pipe.
  MakeGame(other, {"Hallo\r\nWelt", "alt", "\x80 und \xe4\t\x01", "alt"});
  const auto p = RunPiped(VORLIX_CLI, {"--install-dir", mine.Dir(), "diff", "GER", "--against", other.Dir(), "-o", "-"},
                          {"--install-dir", other.Dir(), "import", "GER", "-", "--format", "csv"});
  EXPECT_EQ(p.From.Status, 0) << p.From.Err;
  // The count goes to standard error because standard output carries the file itself; one extra
  // line there would end up in import's CSV.
  EXPECT_EQ(p.From.Err, "2 Einträge unterscheiden sich.\n");
  EXPECT_EQ(p.To.Status, 0) << p.To.Err;
  EXPECT_EQ(p.To.Out, "2 Texte geändert.\n");
  EXPECT_EQ(other.Read("text.GER"), mine.Read("text.GER"));
}

TEST(CliStdio, StandardInputIsReadOnceAndNamedInMessages) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;  // after "import GER"
    std::string input;
    int status;
    std::string want;  // standard output (status 0) or standard error
  };
  const std::vector<TCase> cases = {
      {"csv", {"-", "--format", "csv"}, "index,text\r\n1,%d Punkte!\r\n", 0, "1 Text geändert.\n" + NoStartLine},
      // More than one read of the pipe's buffer, and the last record at its very end.
      // The text drops the %d of ENG's: --force takes it, after check said so.
      {"long csv", {"-", "--format", "csv", "--force"}, "index,text\r\n1,\"" + std::string(200000, 'x') + "\"\r\n", 0,
       "Prüfung der geänderten Einträge (wie check):\nGER 1 b: Platzhalter keine, in ENG aber %d\n"
       "1 Text geändert.\n" + NoStartLine},
      {"refused csv", {"-", "--format", "csv"}, "index,text\r\n1,x\r\n9,y\r\n", 1,
       "(Standardeingabe):3: Index 9 gibt es nicht (die Sprache hat 4 Einträge)\n"},
      {"without --format", {"-"}, "index,text\r\n", 2,
       "vorlix-cli: Von der Standardeingabe (-) braucht import --format (csv, po, xlsx, ods oder xliff)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game, Ger);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "import", "GER"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunWithInput(VORLIX_CLI, args, c.input);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    EXPECT_EQ(c.status == 0 ? r.Out : r.Err, c.want);
    if (c.status != 0) {
      EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(Ger));
    }
  }
}

TEST(CliStdio, ExportToStandardOutputIsTheFilesBytes) {
  TGameDir game;
  MakeGame(game, Ger);
  TScratchDir dir;
  for (const std::string& format : PipedFormats()) {
    if (format == "xlsx") continue;  // a workbook holds its time of writing
    SCOPED_TRACE(format);
    const std::string file = dir.Str() + "/ger." + format;
    std::vector<std::string> args = {"--install-dir", game.Dir(), "export", "GER", "--format", format};
    // Both argument lists are copies of args that differ only in the target of -o, so a difference
    // in the bytes can come only from where they are written.
    const auto toFile = [&] { auto a = args; a.insert(a.end(), {"-o", file}); return a; }();
    const auto toStdout = [&] { auto a = args; a.insert(a.end(), {"-o", "-"}); return a; }();
    // A PO file's header holds the time of writing: the same for both.
    ASSERT_EQ(vorlix::test::Run(VORLIX_CLI, toFile, {"SOURCE_DATE_EPOCH=0"}).Status, 0);
    const auto r = vorlix::test::Run(VORLIX_CLI, toStdout, {"SOURCE_DATE_EPOCH=0"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // Compared byte for byte, so a converted line ending or a message mixed into standard output
    // fails the test.
    EXPECT_EQ(r.Out, ReadFileBytes(file));
  }
}

// From a console window, `vorlix-cli ... | more` and `| findstr`: a console
// of vorlix-cli's own (a new console opens in the system's OEM code page)
// and its output a pipe. German letters, in the code pages of a Western
// Windows' consoles (437 and 850 have the same bytes for them). Elsewhere
// the run is the same as without a console: UTF-8 throughout.
const std::vector<std::string> Umlauts = {"Gr\xfc\xdf" "e", "\xc4rger \xd6l \xfc"};
const std::string UmlautsUtf8 = "Grüße";

#ifdef _WIN32
bool ConsoleChanges() { return true; }
std::string InConsole(std::string utf8) {
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"ü", "\x81"}, {"ß", "\xe1"}, {"Ä", "\x8e"}, {"Ö", "\x99"}, {"ä", "\x84"}, {"Ü", "\x9a"}})
    for (std::size_t at = utf8.find(from); at != std::string::npos; at = utf8.find(from, at))
      utf8.replace(at, from.size(), to);
  return utf8;
}
#define NEED_WESTERN_CONSOLE()                 \
  if (GetOEMCP() != 437 && GetOEMCP() != 850) \
  GTEST_SKIP() << "OEM-Codepage " << GetOEMCP() << ": die Fälle sind für 437 und 850"
#else
bool ConsoleChanges() { return false; }
std::string InConsole(std::string utf8) { return utf8; }
#define NEED_WESTERN_CONSOLE()
#endif

TEST(CliStdio, APipeFromAConsoleGetsTheConsolesCodePage) {
  NEED_WESTERN_CONSOLE();
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b"}, {"Greetings", "Trouble"});
  game.Language("GER", Umlauts);
  TScratchDir dir;
  const std::string file = dir.Str() + "/ger.csv";
  ASSERT_EQ(RunExport(VORLIX_CLI, game.Dir(), "GER", file).Status, 0);
  const std::string utf8 = ReadFileBytes(file);
  ASSERT_NE(utf8.find(UmlautsUtf8), std::string::npos) << utf8;
  const std::vector<std::string> exportCsv = {"--install-dir", game.Dir(), "export", "GER", "-o", "-"};
  // Without a console, as a script's or a Linux tool's pipe: UTF-8 as in the file.
  const auto plain = RunIntoPipe(VORLIX_CLI, exportCsv);
  EXPECT_EQ(plain.Status, 0) << plain.Err;
  EXPECT_EQ(plain.Out, utf8);
  const auto oem = RunIntoPipe(VORLIX_CLI, exportCsv, TConsole::Own);
  EXPECT_EQ(oem.Status, 0) << oem.Err;
  EXPECT_EQ(oem.Out, InConsole(utf8));

  // Texts for people too; data whose format declares UTF-8 stays UTF-8.
  struct TCase {
    std::vector<std::string> args;  // after --install-dir DIR
    std::string want;               // in UTF-8, found in the output
    bool data;                      // stays UTF-8
  };
  const std::vector<TCase> cases = {
      {{"--help"}, "Für Übersetzer", false},
      {{"stats"}, "Einträge", false},
      {{"check", "GER"}, "Keine Probleme gefunden (geprüft: ", false},
      {{"check", "GER", "--format", "json"}, "Keine Probleme gefunden (geprüft: ", true},
      {{"export", "GER", "--format", "po", "--source", "ENG", "-o", "-"}, "msgstr \"" + UmlautsUtf8, true},
      {{"export", "GER", "--format", "xliff", "-o", "-"}, "<target state=\"translated\">" + UmlautsUtf8, true},
      {{"export", "GER", "--excel", "-o", "-"}, "\xef\xbb\xbfindex;key;text;start\r\n0;a;" + UmlautsUtf8, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args[2] + " " + args.back());
    const auto r = RunIntoPipe(VORLIX_CLI, args, TConsole::Own);
    EXPECT_LE(r.Status, 3) << r.Err;
    const std::string want = c.data ? c.want : InConsole(c.want);
    EXPECT_NE(r.Out.find(want), std::string::npos) << r.Out;
    if (!c.data && ConsoleChanges()) {
      EXPECT_EQ(r.Out.find(c.want), std::string::npos) << "UTF-8 statt OEM:\n" << r.Out;
    }
  }
}

// export | import and diff | import from a console window: the import reads
// the console's code page the export wrote, and a file's UTF-8 as UTF-8.
TEST(CliStdio, APipeFromAConsoleRoundTrips) {
  NEED_WESTERN_CONSOLE();
  TGameDir from;
  from.WriteLanguage("GER", {"a", "b"}, Umlauts);
  for (const std::string command : {"export", "diff"}) {
    SCOPED_TRACE(command);
    TGameDir to;
    to.WriteLanguage("GER", {"a", "b"}, {"alt", "alt"});
    std::vector<std::string> fromArgs = {"--install-dir", from.Dir(), command, "GER", "-o", "-"};
    if (command == "diff") fromArgs.insert(fromArgs.end(), {"--against", to.Dir()});
    const auto p = RunPiped(VORLIX_CLI, fromArgs,
                            {"--install-dir", to.Dir(), "import", "GER", "-", "--format", "csv", "--ignore-start"},
                            TConsole::Own);
    EXPECT_EQ(p.From.Status, 0) << p.From.Err;
    EXPECT_EQ(p.To.Status, 0) << p.To.Err;
    EXPECT_EQ(p.To.Out.rfind("2 Texte geändert.\n", 0), 0u) << p.To.Out;
    EXPECT_EQ(to.Read("text.GER"), from.Read("text.GER"));
  }
  // What arrives in the pipe: the console's code page, a file's UTF-8 typed
  // into it (with or without its mark), or a code page named by --encoding.
  struct TCase {
    const char* name;
    std::string csv;
    std::vector<std::string> extra;
  };
  const std::string csv = "index,text\r\n0,Grüße\r\n1,Ärger Öl ü\r\n";
  const std::vector<TCase> cases = {
      {"Konsole", InConsole(csv), {}},
      {"UTF-8", csv, {}},
      {"UTF-8 mit BOM", "\xef\xbb\xbf" + csv, {}},
      {"windows-1252", "index,text\r\n0,Gr\xfc\xdf" "e\r\n1,\xc4rger \xd6l \xfc\r\n", {"--encoding", "windows-1252"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir to;
    to.WriteLanguage("GER", {"a", "b"}, {"alt", "alt"});
    std::vector<std::string> args = {"--install-dir", to.Dir(), "import", "GER", "-", "--format", "csv"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto r = RunWithInput(VORLIX_CLI, args, c.csv, TConsole::Own);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(to.Read("text.GER"), from.Read("text.GER"));
  }
}

}  // namespace

#ifdef _WIN32
// A letter the console's code page lacks is refused before anything is
// written, saying how to get it all.
TEST(CliStdio, ALetterTheConsoleLacksIsRefusedWithNothingWritten) {
  NEED_WESTERN_CONSOLE();
  TGameDir game, other;
  game.WriteLanguage("GER", {"a", "b"}, {"Gr\xfc\xdf" "e", "100 \x80"});
  other.WriteLanguage("GER", {"a", "b"}, {"x", "y"});
  const std::string refused = "vorlix-cli: das Zeichen „€“ (U+20AC) fehlt in der Codepage " +
                              std::to_string(GetOEMCP()) +
                              " der Konsole, in der CSV in eine Pipe geht; nichts wurde ausgegeben. -o DATEI schreibt "
                              "die Datei in UTF-8\n";
  for (const auto& command : std::vector<std::vector<std::string>>{
           {"export", "GER", "-o", "-"}, {"diff", "GER", "--against", other.Dir(), "-o", "-"}}) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    args.insert(args.end(), command.begin(), command.end());
    const auto r = RunIntoPipe(VORLIX_CLI, args, TConsole::Own);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, refused);
    // Without a console the same goes out whole.
    EXPECT_EQ(RunIntoPipe(VORLIX_CLI, args).Status, 0);
  }
}

// A program that cannot be started says why, in place of its own output:
// a test that sees status -1 names the Windows error.
TEST(CliStdio, AFailedStartNamesTheWindowsError) {
  TScratchDir dir;
  const std::string missing = dir.Str() + "\\no-such-program.exe";
  const auto run = vorlix::test::Run(missing, {"--help"});
  EXPECT_EQ(run.Status, -1);
  EXPECT_EQ(run.Err.rfind("CreateProcessW: Windows-Fehler 2: ", 0), 0u) << run.Err;
  const auto piped = RunPiped(missing, {"a"}, {"b"});
  EXPECT_EQ(piped.From.Err.rfind("CreateProcessW: Windows-Fehler 2: ", 0), 0u) << piped.From.Err;
  const auto fed = RunWithInput(missing, {}, "x");
  EXPECT_EQ(fed.Err.rfind("CreateProcessW: Windows-Fehler 2: ", 0), 0u) << fed.Err;
}
#endif
