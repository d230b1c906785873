// Every wrong use is told in German, whichever of the parser's checks caught it.
#include "cli/clierror.h"
#include "cli/arguments.h"
#include "cli/usage.h"
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <CLI/CLI.hpp>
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
      {{}, "Ein Befehl fehlt (languages, export, import, replace, check, stats, diff, fonts oder preview)"},
      {{"check", "--strixt"}, "Unbekannte Option „--strixt“\nMeintest Du --strict?"},
      {{"export", "ENG", "--frobnicate"}, "Unbekannte Option „--frobnicate“"},
      {{"export", "GER", "--sorce", "ENG"}, "Unbekannte Option „--sorce“\nMeintest Du --source?"},
      {{"import", "--dryrun", "GER", "x.csv"}, "Unbekannte Option „--dryrun“\nMeintest Du --dry-run?"},
      // A flag takes no value: the word after it is read as a word of its own.
      {{"import", "--dry-run", "--sorce", "ENG", "GER", "x.csv"}, "Unbekannte Option „--sorce“\nMeintest Du --source?"},
      {{"export", "GER", "--sorce=ENG"}, "Unbekannte Option „--sorce“\nMeintest Du --source?"},
      {{"--instal-dir", "x", "languages"}, "Unbekannte Option „--instal-dir“\nMeintest Du --install-dir?"},
      {{"languages", "ENG"}, "Unerwartetes Argument: ENG"},
      {{"languages", "A", "B", "C"}, "Unerwartete Argumente: A B C"},
      {{"export"}, "Eine Pflichtangabe fehlt: CODE"},
      {{"import", "ENG"}, "Eine Pflichtangabe fehlt: DATEI"},
      {{"diff", "ENG"}, "Eine Pflichtangabe fehlt: --against ORDNER"},
      {{"export", "ENG", "-o"}, "Der Wert fehlt: --output DATEI"},
      {{"stats", "--source"}, "Der Wert fehlt: --source CODE"},
      {{"check", "--max-length-ratio", "zwei"},
       "Ungültiger Wert für --max-length-ratio: zwei (erwartet: eine Zahl größer als 0, etwa 1,5)"},
      {{"check", "--max-length-ratio", "1,5x"},
       "Ungültiger Wert für --max-length-ratio: 1,5x (erwartet: eine Zahl größer als 0, etwa 1,5)"},
      {{"check", "--max-length-ratio=0"},
       "Ungültiger Wert für --max-length-ratio: 0 (erwartet: eine Zahl größer als 0, etwa 1,5)"},
      {{"export", "GER", "--source", "ENG", "--source", "FRA"}, "--source darf nur einmal stehen"},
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

// Options that do not fit the format, found once the command line is parsed.
TEST(CliUsage, SaysWhatAnOptionIsFor) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"x"});
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"export", "ENG", "--format", "csv", "--source", "ENG"}, "--source gilt nur für PO, .xlsx und XLIFF"},
      {{"import", "ENG", "x.csv", "--encoding", "latin2"},
       "Unbekannte Kodierung \"latin2\" (möglich: utf-8, windows-874, windows-1250 bis windows-1258, iso-8859-1 bis "
       "iso-8859-16, koi8-r, koi8-u)"},
  };
  for (const auto& [given, want] : cases) {
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    args.insert(args.end(), given.begin(), given.end());
    SCOPED_TRACE(want);
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err, "vorlix-cli: " + want + "\n");
  }
}

TEST(CliUsage, HelpNamesTheNewCommandAndOptions) {
  // No --install-dir is given: help must work without naming a game folder, and it goes to
  // standard output.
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
      for (const char* format : {"csv", "po", "xlsx", "xliff"}) EXPECT_NE(r.Out.find(format), std::string::npos) << format;
    }
    // Named in the words of each command's line too, not only among the values of --format.
    if (command.empty()) {
      EXPECT_NE(r.Out.find("XLIFF für OmegaT"), std::string::npos) << r.Out;
      EXPECT_NE(r.Out.find("PO oder XLIFF ausgeben"), std::string::npos) << r.Out;
      EXPECT_NE(r.Out.find("CSV, PO oder XLIFF\n"), std::string::npos) << r.Out;
    }
    if (command == "import") {
      EXPECT_NE(r.Out.find("PO- oder XLIFF-Datei"), std::string::npos) << r.Out;
    }
  }
}

// Prose is wrapped once, to the console's 80 columns: a line of a paragraph
// that would have taken the next line's first word was broken by hand and
// then again (lines of one word: "ERSATZ", "des", "Zeilen,").
TEST(CliUsage, HelpParagraphsAreWrappedOnce) {
  const auto chars = [](const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  };
  for (const std::string command : {"", "languages", "export", "import", "replace", "check", "stats", "diff"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {"--help"};
    if (!command.empty()) args.insert(args.begin(), command);
    const auto r = Cli(args);
    ASSERT_EQ(r.Status, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < r.Out.size(); at = end + 1) {
      end = r.Out.find('\n', at);
      if (end == std::string::npos) end = r.Out.size();
      lines.push_back(r.Out.substr(at, end - at));
    }
    for (const auto& line : lines) EXPECT_LE(chars(line), 79u) << line;
    // The rest of a line broken by hand past the 80 columns and then again:
    // a short piece of a sentence between two lines of the same paragraph,
    // after a full one.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      const std::string &before = lines[i - 1], &line = lines[i], &after = lines[i + 1];
      const auto atMargin = [](const std::string& l) { return !l.empty() && l[0] != ' '; };
      if (!atMargin(before) || !atMargin(line) || !atMargin(after)) continue;
      const char last = line.back();
      const bool endsSentence = last == '.' || last == ':' || last == ';' || last == ')' || last == '!';
      EXPECT_FALSE(chars(before) >= 70 && chars(line) < 40 && !endsSentence)
          << "\"" << line << "\" is the rest of a line broken twice";
    }
  }
}

// Every kind the parser raises, also those no option of today can cause:
// an option added tomorrow must not bring English back. Each case is a real
// parse of a small command line, so a parser that stops elsewhere or keeps
// other state shows here.
TEST(CliUsage, EveryKindOfTheParserHasItsFactsAndAGermanText) {
  using vorlix::cli::EUsageError;
  using K = vorlix::cli::TUsageErrorKind;
  struct TCase {
    const char* name;
    std::function<void(CLI::App&)> options;
    std::vector<std::string> args;
    K kind;
    std::string want;
  };
  const auto none = [](CLI::App&) {};
  const auto output = [](CLI::App& app) { app.add_option("-o,--output")->type_name("DATEI"); };
  const std::vector<TCase> cases = {
      {"extras", [](CLI::App& app) { app.add_flag("--strict"); }, {"a", "--strict", "b"}, K::UnexpectedArguments,
       "Unerwartete Argumente: a b"},
      {"one extra", none, {"a"}, K::UnexpectedArguments, "Unerwartetes Argument: a"},
      {"argument", [](CLI::App& app) { app.add_option("CODE")->required(); }, {}, K::RequiredMissing,
       "Eine Pflichtangabe fehlt: CODE"},
      {"required option", [](CLI::App& app) { app.add_option("--against")->type_name("ORDNER")->required(); }, {},
       K::RequiredMissing, "Eine Pflichtangabe fehlt: --against ORDNER"},
      {"command",
       [](CLI::App& app) {
         app.add_subcommand("a");
         app.add_subcommand("b");
         app.add_subcommand("c");
         app.require_subcommand(1);
       },
       {}, K::CommandMissing, "Ein Befehl fehlt (a, b oder c)"},
      {"argument of a command",
       [](CLI::App& app) {
         app.add_subcommand("a")->add_option("CODE")->required();
         app.require_subcommand(1);
       },
       {"a"}, K::RequiredMissing, "Eine Pflichtangabe fehlt: CODE"},
      {"value missing", output, {"-o"}, K::ValueMissing, "Der Wert fehlt: --output DATEI"},
      {"value empty", output, {"--output="}, K::ValueMissing, "Der Wert fehlt: --output DATEI"},
      {"value of the program's option after a command",
       [](CLI::App& app) {
         app.add_option("--source")->type_name("CODE");
         app.fallthrough();
         app.add_subcommand("a");
       },
       {"a", "--source"}, K::ValueMissing, "Der Wert fehlt: --source CODE"},
      {"given twice", [](CLI::App& app) { app.add_option("--source")->type_name("CODE"); },
       {"--source", "A", "--source", "B"}, K::TooManyValues, "--source darf nur einmal stehen"},
      {"flag with a value", [](CLI::App& app) { static bool dryRun = false; app.add_flag("--dry-run", dryRun); }, {"--dry-run=ja"}, K::BadValue,
       "Ungültiger Wert für --dry-run: ja"},
      {"flag that takes none", [](CLI::App& app) { app.add_flag("--strict")->disable_flag_override(); },
       {"--strict=false", "x"}, K::FlagTakesNoValue, "--strict nimmt keinen Wert"},
      {"not converted", [](CLI::App& app) { static int count = 0; app.add_option("--count", count); }, {"--count", "zwei"}, K::BadValue,
       "Ungültiger Wert"},
      {"parser's check", [](CLI::App& app) { app.add_option("--n")->check(CLI::Range(1, 2)); }, {"--n", "5"},
       K::BadValue, "Ungültiger Wert"},
      {"needs",
       [](CLI::App& app) {
         auto* out = app.add_option("--output");
         app.add_flag("--excel")->needs(out);
       },
       {"--excel"}, K::WrongUse, "Falscher Aufruf"},
      {"excludes",
       [](CLI::App& app) {
         auto* theirs = app.add_flag("--theirs");
         app.add_flag("--ours")->excludes(theirs);
       },
       {"--theirs", "--ours"}, K::WrongUse, "Falscher Aufruf"},
      {"configuration file", [](CLI::App& app) { app.set_config("--config"); }, {"--config", "/nicht/da.ini"},
       K::WrongUse, "Falscher Aufruf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLI::App app;
    c.options(app);
    try {
      vorlix::cli::ParseArguments(app, c.args);
      ADD_FAILURE() << "no error";
    } catch (const EUsageError& e) {
      EXPECT_EQ(e.Kind(), c.kind);
      EXPECT_EQ(e.what(), c.want);
    }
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
  // A format named outright is judged before the file's extension: XLS is refused although x.csv
  // ends in a known one. With an empty name the extension decides, and the value is txt without
  // its dot.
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
      // Facts carries the value as data apart from the German text, so this check does not depend
      // on the wording.
      EXPECT_EQ(e.Facts().Value, c.value);
    }
  }
}

}  // namespace
