// Every wrong use is told in German, whichever of the parser's checks caught it.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <functional>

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
      {{}, "Ein Befehl fehlt (languages, export, import, replace, check, stats oder diff)"},
      {{"check", "--strixt"}, "Unbekannte Option „--strixt“\nMeintest Du --strict?"},
      {{"export", "ENG", "--frobnicate"}, "Unbekannte Option „--frobnicate“"},
      {{"export", "GER", "--sorce", "ENG"}, "Unbekannte Option „--sorce“\nMeintest Du --source?"},
      {{"import", "--dryrun", "GER", "x.csv"}, "Unbekannte Option „--dryrun“\nMeintest Du --dry-run?"},
      {{"export", "GER", "--sorce=ENG"}, "Unbekannte Option „--sorce“\nMeintest Du --source?"},
      {{"--instal-dir", "x", "languages"}, "Unbekannte Option „--instal-dir“\nMeintest Du --install-dir?"},
      {{"languages", "ENG"}, "Unerwartetes Argument: ENG"},
      {{"languages", "A", "B", "C"}, "Unerwartete Argumente: A B C"},
      {{"export"}, "Eine Pflichtangabe fehlt: CODE"},
      {{"import", "ENG"}, "Eine Pflichtangabe fehlt: DATEI"},
      {{"diff", "ENG"}, "Eine Pflichtangabe fehlt: --against"},
      {{"export", "ENG", "-o"}, "Der Wert fehlt: --output DATEI"},
      {{"stats", "--source"}, "Der Wert fehlt: --source CODE"},
      {{"check", "--max-length-ratio", "zwei"}, "Ungültiger Wert für --max-length-ratio: zwei (keine Zahl im erlaubten Bereich)"},
      {{"import", "ENG", "--dry-run=ja", "x.csv"}, "Ungültiger Wert für --dry-run: ja"},
      // Words that are no command: the nearest one is offered, a far one not.
      {{"exprot", "GER"}, "Unbekannter Befehl „exprot“\nMeintest Du export?"},
      {{"stat"}, "Unbekannter Befehl „stat“\nMeintest Du stats?"},
      {{"imp", "GER", "x.csv"}, "Unbekannter Befehl „imp“\nMeintest Du import?"},
      {{"frobnicate"}, "Unbekannter Befehl „frobnicate“"},
      // A value that looks like a word is no command.
      {{"export", "--format", "csv"}, "Eine Pflichtangabe fehlt: CODE"},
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

// The help is the same text on every system and from every folder: the
// program's name, not the path it was started by, and every format.
TEST(CliUsage, HelpNamesTheProgramAndEveryFormat) {
  for (const std::string command : {"", "languages", "export", "import", "check", "stats", "diff"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {"--help"};
    if (!command.empty()) args.insert(args.begin(), command);
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 0);
    const std::string usage = "Aufruf: vorlix-cli " + (command.empty() ? "" : command + " ") + "[OPTIONEN]";
    EXPECT_NE(r.Out.find("\n" + usage), std::string::npos) << r.Out;
    if (command == "export" || command == "import") {
      for (const char* format : {"csv", "po", "xlsx"}) EXPECT_NE(r.Out.find(format), std::string::npos) << format;
    }
  }
}

// Every kind the parser raises, also those no option of today can cause:
// an option added tomorrow must not bring English back.
TEST(CliUsage, EveryKindOfTheParserHasAGermanText) {
  using vorlix::cli::UsageText;
  struct TCase {
    const char* name;
    std::string text;  // taken while the error has its own type: a copy as ParseError loses it
    std::string want;
  };
  const std::vector<TCase> cases = {
      {"extras", UsageText(CLI::ExtrasError("check", {"--strixt"})), "Unerwartetes Argument: --strixt"},
      {"required", UsageText(CLI::RequiredError("CODE")), "Eine Pflichtangabe fehlt: CODE"},
      {"subcommand", UsageText(CLI::RequiredError::Subcommand(1)), "Ein Befehl fehlt (languages, export, import, replace, check, stats oder diff)"},
      {"option group", UsageText(CLI::RequiredError::Option(1, 1, 0, "--a, --b")), "Eine Pflichtangabe fehlt"},
      {"value missing", UsageText(CLI::ArgumentMismatch::TypedAtLeast("--output", 1, "FILE")), "Der Wert fehlt: --output"},
      {"too many values", UsageText(CLI::ArgumentMismatch("--source", 1, 2)), "Falsche Zahl von Werten: --source"},
      {"at most", UsageText(CLI::ArgumentMismatch::AtMost("CODE", 1, 3)), "Falsche Zahl von Werten: CODE"},
      {"flag override", UsageText(CLI::ArgumentMismatch::FlagOverride("--strict")), "--strict nimmt keinen Wert"},
      {"flag with value", UsageText(CLI::ConversionError::TooManyInputsFlag("--sorted")), "--sorted nimmt keinen Wert"},
      {"not true or false", UsageText(CLI::ConversionError::TrueFalse("--excel")), "Ungültiger Wert für --excel"},
      {"not converted", UsageText(CLI::ConversionError("--max-length-ratio", std::vector<std::string>{"zwei"})),
       "Ungültiger Wert für --max-length-ratio: zwei"},
      {"not allowed", UsageText(CLI::ConversionError("x", "--format")), "Ungültiger Wert für --format: x"},
      {"out of range", UsageText(CLI::ValidationError("--max-length-ratio", "Value 0 not in range 1 to 2")),
       "Ungültiger Wert für --max-length-ratio: 0 (keine Zahl im erlaubten Bereich)"},
      {"validation", UsageText(CLI::ValidationError("--format", "something else")), "Ungültiger Wert für --format"},
      {"requires", UsageText(CLI::RequiresError("--excel", "--output")), "--excel braucht --output"},
      {"excludes", UsageText(CLI::ExcludesError("--excel", "--format")), "--excel und --format schließen einander aus"},
      {"configuration", UsageText(CLI::ConfigError::Extras("x")), "Falscher Aufruf"},
      {"file", UsageText(CLI::FileError::Missing("x.ini")), "Falscher Aufruf"},
      {"invalid", UsageText(CLI::InvalidError("CODE")), "Falscher Aufruf"},
      {"horrible", UsageText(CLI::HorribleError("?")), "Falscher Aufruf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.want);
  }
}

// The program's own checks of its arguments raise the kind of the wrong use
// with the value as typed; its German is told above, as the user reads it.
TEST(CliUsage, OwnChecksRaiseTheirKindWithTheValueTyped) {
  using vorlix::cli::EUsageError;
  using K = vorlix::cli::TUsageErrorKind;
  struct TCase {
    std::function<void()> run;
    K kind;
    std::string value;
  };
  const std::vector<TCase> cases = {
      {[] { vorlix::cli::FormatOf("XLS", "x.csv"); }, K::UnknownFormat, "XLS"},
      {[] { vorlix::cli::FormatOf("", "texte.txt"); }, K::UnknownExtension, "txt"},
      {[] { vorlix::cli::CodeArg(""); }, K::BadLanguageCode, ""},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << "no error for " << c.value;
    } catch (const EUsageError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      EXPECT_EQ(e.Facts().Value, c.value);
    }
  }
}

}  // namespace
