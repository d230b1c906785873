// Every wrong use is told in German, whichever of the parser's checks caught it.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::string HelpLine = "Hilfe: vorlix-cli --help, vorlix-cli BEFEHL --help\n";

TEST(CliUsage, SaysInGermanWhatIsWrong) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"x"});
  struct TCase {
    std::vector<std::string> args;  // after --install-dir
    std::string want;               // the message after "vorlix-cli: "
  };
  const std::vector<TCase> cases = {
      {{}, "Ein Befehl fehlt (languages, export, import, check, stats oder diff)"},
      {{"check", "--strixt"}, "Unerwartetes Argument: --strixt"},
      {{"export", "ENG", "--frobnicate"}, "Unerwartetes Argument: --frobnicate"},
      {{"languages", "ENG"}, "Unerwartetes Argument: ENG"},
      {{"export"}, "Eine Pflichtangabe fehlt: CODE"},
      {{"import", "ENG"}, "Eine Pflichtangabe fehlt: FILE"},
      {{"diff", "ENG"}, "Eine Pflichtangabe fehlt: --against"},
      {{"export", "ENG", "-o"}, "Der Wert fehlt: --output"},
      {{"stats", "--source"}, "Der Wert fehlt: --source"},
      {{"check", "--max-length-ratio", "zwei"}, "Ungültiger Wert für --max-length-ratio: zwei (keine Zahl im erlaubten Bereich)"},
      {{"import", "ENG", "--dry-run=ja", "x.csv"}, "Ungültiger Wert für --dry-run: ja"},
      // An unknown command word: the parser finds no command first.
      {{"frobnicate"}, "Ein Befehl fehlt (languages, export, import, check, stats oder diff)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args.size() > 2 ? args[2] + " " + args.back() : "(nothing)");
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "vorlix-cli: " + c.want + "\n" + HelpLine);
  }
}

TEST(CliUsage, HelpNamesTheNewCommandAndOptions) {
  const auto all = Cli({"--help"});
  EXPECT_EQ(all.Status, 0);
  EXPECT_NE(all.Out.find("stats"), std::string::npos) << all.Out;
  for (const auto& [command, option] : std::vector<std::pair<std::string, std::string>>{
           {"import", "--dry-run"}, {"check", "--strict"}, {"check", "--max-length-ratio"}, {"stats", "--format"},
           {"stats", "--source"}}) {
    SCOPED_TRACE(command + " " + option);
    const auto r = Cli({command, "--help"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find(option), std::string::npos) << r.Out;
  }
}

}  // namespace
