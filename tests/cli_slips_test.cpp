// Where a user stumbles on the command line: help asked for in the ways
// people ask, every help and table within an 80-column console, a folder
// that is no game folder, a file name no format has.
#include "cli/slips.h"
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace vorlix::test;

namespace {

// Drives the built command-line program and compares its exit status, standard output and standard
// error with the German texts a user reads. Cli hands an argument list to Run, and the assertions
// read the Status, Out and Err that come back. Tests that need a game build one in a TGameDir of
// their own and pass its path with --install-dir. Widths are judged by Columns through
// ExpectWithin79Columns, while ListedCommands takes the commands to try from the program's own
// help. The tests of Nearest and Wrapped start no process and call these functions directly.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// Counts code points instead of bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
// skipped. "ä" is the two bytes C3 A4 and counts as 1. This equals columns as long as the text has
// no double-width or combining characters.
std::size_t Columns(const std::string& utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// A console window of 80 columns breaks a line of 80 characters before its
// line feed, which then leaves an empty line: 79 at most.
void ExpectWithin79Columns(const std::string& text, const std::string& what) {
  // getline drops the line feed, so only what stands before it is counted. A carriage return would
  // stay in the line and count as a column.
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(Columns(line), 79u) << what << ": " << line;
}

// The commands the top help lists under "Befehle:", so that a new one is checked too.
std::vector<std::string> ListedCommands(const std::string& help) {
  std::vector<std::string> commands;
  // The 10 is the length of the searched heading with both its line feeds, so reading begins at
  // the first command.
  std::istringstream lines(help.substr(help.find("\nBefehle:\n") + 10));
  std::string line;
  // An empty line ends the list. Exactly two leading spaces mark a command; a deeper indent is the
  // continuation of a description. The name runs to the next space, so "  stats   ..." gives
  // "stats".
  while (std::getline(lines, line) && !line.empty())
    if (line.rfind("  ", 0) == 0 && line[2] != ' ') commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  return commands;
}

TEST(CliSlips, HelpComesHoweverItIsAskedFor) {
  const auto top = Cli({"--help"});
  ASSERT_EQ(top.Status, 0);
  struct TCase {
    std::vector<std::string> args;
    std::string usage;
  };
  // The last case names "x", a folder the test never makes, and still expects status 0: help has
  // to be answered before the game folder is looked at.
  const std::vector<TCase> cases = {
      {{"help"}, "Aufruf: vorlix-cli [OPTIONEN] BEFEHL"},
      {{"/?"}, "Aufruf: vorlix-cli [OPTIONEN] BEFEHL"},
      {{"-?"}, "Aufruf: vorlix-cli [OPTIONEN] BEFEHL"},
      {{"help", "export"}, "Aufruf: vorlix-cli export [OPTIONEN] CODE"},
      {{"export", "/?"}, "Aufruf: vorlix-cli export [OPTIONEN] CODE"},
      {{"import", "-?"}, "Aufruf: vorlix-cli import [OPTIONEN] CODE DATEI"},
      {{"--install-dir", "x", "help", "stats"}, "Aufruf: vorlix-cli stats [OPTIONEN]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args.back() : ""));
    const auto r = Cli(c.args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find(c.usage), std::string::npos) << r.Out;
    // A single argument asks for the top help, which must match --help byte for byte. The longer
    // cases ask for one command's help and are held to its usage line.
    if (c.args.size() == 1) {
      EXPECT_EQ(r.Out, top.Out);
    }
  }
}

TEST(CliSlips, EveryHelpFitsAConsoleWindow) {
  const auto top = Cli({"--help"});
  ExpectWithin79Columns(top.Out, "--help");
  const auto commands = ListedCommands(top.Out);
  // Without this lower bound an empty list would skip the loop below and the test would pass
  // having checked no command.
  EXPECT_GE(commands.size(), 6u) << top.Out;
  for (const std::string& command : commands) {
    const auto r = Cli({command, "--help"});
    EXPECT_EQ(r.Status, 0) << command;
    ExpectWithin79Columns(r.Out, command + " --help");
  }
  ExpectWithin79Columns(Cli({"--version"}).Out, "--version");
}

TEST(CliSlips, StatsTableFitsAConsoleWindowForAFullGame) {
  // 4096 entries of long texts: the widest counts a game can have.
  TGameDir game;
  std::vector<std::string> keys, eng, ger;
  for (int i = 0; i < 4096; ++i) {
    keys.push_back("KEY_" + std::to_string(i));
    // 600 + 1 + 2000 = 2601 characters in two words per entry.
    eng.push_back(std::string(600, 'a') + " " + std::string(2000, 'b'));
  }
  game.WriteLanguage("ENG", keys, eng);
  // GER gets the bytes of ENG, so its row carries counts just as wide.
  game.Write("text.GER", game.Read("text.ENG"));
  const auto r = Cli({"--install-dir", game.Dir(), "stats"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Finding the total shows that the table was really printed with the large counts before its
  // width is judged.
  EXPECT_NE(r.Out.find("10653696"), std::string::npos) << r.Out;  // 4096 × 2601 characters
  ExpectWithin79Columns(r.Out, "stats");
}

TEST(CliSlips, NearestNameIsOfferedOnlyWhenNear) {
  using vorlix::cli::Nearest;
  // The result is the name as the list spells it, whatever the case of the typed word; an empty
  // string means that nothing is near enough.
  const std::vector<std::string> commands = {"languages", "export", "import", "check", "stats", "diff"};
  EXPECT_EQ(Nearest("exprot", commands), "export");
  EXPECT_EQ(Nearest("EXPORT", commands), "export");
  EXPECT_EQ(Nearest("chekc", commands), "check");
  EXPECT_EQ(Nearest("language", commands), "languages");
  EXPECT_EQ(Nearest("dif", commands), "diff");
  EXPECT_EQ(Nearest("frobnicate", commands), "");
  EXPECT_EQ(Nearest("x", commands), "");
  // "--sorce" is one letter away from "--source" and two from "--sorted", so the closest must win.
  // "-x" differs from "-h" and "-o" by one letter too, yet gets no offer: for so short a name one
  // letter is too much.
  const std::vector<std::string> options = {"--help", "-h", "--source", "--sorted", "--format", "-o", "--output"};
  EXPECT_EQ(Nearest("--sorce", options), "--source");
  EXPECT_EQ(Nearest("--sortd", options), "--sorted");
  EXPECT_EQ(Nearest("--outptu", options), "--output");
  EXPECT_EQ(Nearest("-x", options), "");
}

TEST(CliSlips, WrappedBreaksBetweenWordsUnderItsColumn) {
  using vorlix::cli::Wrapped;
  // The description starts at column 17. "eins zwei" ends at 26, and " drei" would reach 31, past
  // the limit of 30, so the rest moves to a new line indented by 17 spaces.
  EXPECT_EQ(Wrapped("  --name WERT    eins zwei drei vier", 30), "  --name WERT    eins zwei\n                 drei vier");
  // The first line is exactly 20 characters but 21 bytes because of "ö": the width counts
  // characters, and a line may fill it completely.
  EXPECT_EQ(Wrapped("Ein Satz mit Wörtern über die Zeile", 20), "Ein Satz mit Wörtern\nüber die Zeile");
  EXPECT_EQ(Wrapped("kurz\n\nzwei", 20), "kurz\n\nzwei");
  // A word longer than the width is left whole and runs over; the break comes after it.
  EXPECT_EQ(Wrapped("einwortlängeralsdiezeile x", 10), "einwortlängeralsdiezeile\nx");
}

// A folder that is no game folder ends every command with exit status 1 and
// says what is missing; the Text folder given for the game's folder is named.
TEST(CliSlips, FolderWithoutKeysFileIsAnErrorInEveryCommand) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"x"});
  TScratchDir empty;
  const std::string nowhere = empty.Str() + "/Nichtda";
  const std::string text = game.TextDir().string();
  struct TFolder {
    std::string dir;
    std::string want;
  };
  // Each want is only the beginning of the message, since the line about the keys file goes on
  // after "Text".
  const std::vector<TFolder> folders = {
      {nowhere, "vorlix-cli: Den Spielordner \"" + nowhere + "\" gibt es nicht\n"},
      {empty.Str(), "vorlix-cli: Im Spielordner \"" + empty.Str() + "\" fehlt die Schlüsseldatei Text"},
      {text, "vorlix-cli: \"" + text + "\" ist der Ordner Text selbst; gib den Ordner darüber an"},
  };
  // x.csv is never made, so import must complain about the folder before it looks for the file.
  // diff gets a valid game for --against, which leaves the --install-dir folder as the only cause
  // of its error.
  const std::vector<std::vector<std::string>> commands = {
      {"languages"}, {"stats"}, {"check"}, {"export", "ENG"}, {"import", "ENG", "x.csv"},
      {"diff", "ENG", "--against", game.Dir()}};
  for (const auto& folder : folders)
    for (const auto& command : commands) {
      SCOPED_TRACE(folder.dir + " " + command.front());
      std::vector<std::string> args = {"--install-dir", folder.dir};
      args.insert(args.end(), command.begin(), command.end());
      const auto r = Cli(args);
      EXPECT_EQ(r.Status, 1);
      EXPECT_EQ(r.Out, "");
      EXPECT_EQ(r.Err.rfind(folder.want, 0), 0u) << r.Err;
    }
  // The other game of diff is checked the same way.
  const auto r = Cli({"--install-dir", game.Dir(), "diff", "ENG", "--against", empty.Str()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("\"" + empty.Str() + "\" (--against) fehlt die Schlüsseldatei"), std::string::npos) << r.Err;
}

TEST(CliSlips, GameNotFoundSaysHowToGoOn) {
  // No --install-dir is given, so the program has to look for a game itself, and the test expects
  // it to find none.
  const auto r = Cli({"languages"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("NFS: Hot Pursuit 2 konnte auf Deinem System nicht gefunden werden!\n"), std::string::npos);
  EXPECT_NE(r.Err.find("vorlix-cli --install-dir ORDNER BEFEHL"), std::string::npos) << r.Err;
}

TEST(CliSlips, ExportRefusesAnExtensionNoFormatHas) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"x"});
  TScratchDir out;
  // The last extension decides: "x.CSV.bak" counts as .bak although .CSV stands in the name.
  for (const std::string name : {"x.xls", "x.txt", "x.CSV.bak"}) {
    SCOPED_TRACE(name);
    const std::string path = out.Str() + "/" + name;
    const auto r = Cli({"--install-dir", game.Dir(), "export", "ENG", "-o", path});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("(möglich: .csv, .po, .pot, .xlsx, .ods, .xlf, .xliff; sonst --format nennen)"), std::string::npos) << r.Err;
    // The refusal must come before the output file is created, so that no empty file stays behind.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // Named with --format, any name will do; no extension is CSV as before.
  EXPECT_EQ(Cli({"--install-dir", game.Dir(), "export", "ENG", "--format", "csv", "-o", out.Str() + "/x.txt"}).Status, 0);
  EXPECT_EQ(Cli({"--install-dir", game.Dir(), "export", "ENG", "-o", out.Str() + "/x"}).Status, 0);
  // The case of the extension does not matter.
  EXPECT_EQ(Cli({"--install-dir", game.Dir(), "export", "ENG", "-o", out.Str() + "/x.CSV"}).Status, 0);
}

}  // namespace
