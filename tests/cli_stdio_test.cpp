// "-" as standard input and output, through real pipes: export and diff
// into a pipe, import from one. A pipe gives its bytes once and has no
// extension to tell the format.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

const std::vector<std::string> Keys = {"a", "b", "c", "d"};
const std::vector<std::string> Eng = {"Hello\r\nWorld", "%d points", "\x80 and \xe4", ""};
const std::vector<std::string> Ger = {"Hallo\r\nWelt", "%d Punkte", "\x80 und \xe4\t\x01", "leer"};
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
    if (format != "csv") exportArgs.insert(exportArgs.end(), {"--source", "ENG"});
    const auto p = RunPiped(VORLIX_CLI, exportArgs, {"--install-dir", to.Dir(), "import", "GER", "-", "--format", format, "--ignore-start"});
    EXPECT_EQ(p.From.Status, 0) << p.From.Err;
    EXPECT_EQ(p.To.Status, 0) << p.To.Err;
    EXPECT_NE(p.To.Out.find("\n4 Texte geändert.\n"), std::string::npos) << p.To.Out;
    EXPECT_EQ(to.Read("text.GER"), from.Read("text.GER"));
    EXPECT_EQ(to.Read("unicodeText.GER"), from.Read("unicodeText.GER"));
  }
}

TEST(CliStdio, DiffIntoAPipeMakesTheOtherGameEqual) {
  TGameDir mine, other;
  MakeGame(mine, Ger);
  MakeGame(other, {"Hallo\r\nWelt", "alt", "\x80 und \xe4\t\x01", "alt"});
  const auto p = RunPiped(VORLIX_CLI, {"--install-dir", mine.Dir(), "diff", "GER", "--against", other.Dir(), "-o", "-"},
                          {"--install-dir", other.Dir(), "import", "GER", "-", "--format", "csv"});
  EXPECT_EQ(p.From.Status, 0) << p.From.Err;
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
    const auto toFile = [&] { auto a = args; a.insert(a.end(), {"-o", file}); return a; }();
    const auto toStdout = [&] { auto a = args; a.insert(a.end(), {"-o", "-"}); return a; }();
    // A PO file's header holds the time of writing: the same for both.
    ASSERT_EQ(vorlix::test::Run(VORLIX_CLI, toFile, {"SOURCE_DATE_EPOCH=0"}).Status, 0);
    const auto r = vorlix::test::Run(VORLIX_CLI, toStdout, {"SOURCE_DATE_EPOCH=0"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, ReadFileBytes(file));
  }
}

}  // namespace

#ifdef _WIN32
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
