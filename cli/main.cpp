// vorlix-cli: export, import, check and compare the texts of the game without the window.
#include "cli/clierror.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console.h"
#include "cli/slips.h"
#include "cli/usage.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "files/errors.h"
#include "text/writer.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

using namespace vorlix;
using namespace vorlix::cli;

namespace {

// Writes to standard error, so a table or patch going to standard output stays unmixed. The status
// comes back unchanged, which lets a caller report and leave in one step with "return Fail(text,
// status)".
int Fail(const std::string& text, int status) {
  std::cerr << "vorlix-cli: " << text << '\n';
  return status;
}

// An error with its place, printed once as "FILE:LINE: text" (the program's name only when no file is concerned).
int Fail(const ECliError& e) {
  // Only an error without a file goes through the other overload and gets the program's name in
  // front. One with a file is printed as what() gives it, so that the line can begin with the
  // file. Both ways end in ExitFailed.
  if (e.File().empty()) return Fail(e.what(), ExitFailed);
  std::cerr << e.what() << '\n';
  return ExitFailed;
}

// vorlix-cli links libgettextpo (GPL-3.0-or-later), and so is distributed under that licence.
std::string VersionText() {
  // VORLIX_VERSION stands between two literals without an operator, so it has to be a macro that
  // expands to a string literal. The neighbouring literals are joined at compile time.
  return "vorlix-cli " VORLIX_VERSION "\n"
         "Copyright (C) 2026 die Vorlix-Entwickler\n"
         "Lizenz GPL-3.0-or-later: GNU GPL Version 3 oder später\n"
         "<https://gnu.org/licenses/gpl.html>.\n"
         "Dies ist freie Software: Du darfst sie ändern und weitergeben.\n"
         "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.";
}

// The parser's own words, in German like the rest of the program.
void GermanLabels(CLI::App& app) {
  // The formatter is a shared pointer, so the labels change the app's own formatter. CLI11 hands
  // formatter, option defaults and group on to a subcommand when it is created; this has to run
  // before AddCommands, or the commands keep the English words.
  auto f = app.get_formatter();
  f->label("Usage", "Aufruf");
  f->label("OPTIONS", "OPTIONEN");
  f->label("SUBCOMMAND", "BEFEHL");
  f->label("SUBCOMMANDS", "BEFEHLE");
  f->label("Positionals", "Argumente");
  f->label("REQUIRED", "(Pflicht)");
  f->label("TEXT", "TEXT");
  f->label("Needs", "Braucht");
  f->label("Excludes", "Schließt aus");
  f->column_width(34);
  // An option takes its group from these defaults at the moment it is added, so options added
  // earlier are not moved into "Optionen".
  app.option_defaults()->group("Optionen");
  // Says under which heading a command is listed, not how the program itself is called: each
  // subcommand inherits this group when it is created.
  app.group("Befehle");
}

// For mistakes in the command line found before a command runs. Unlike Fail, it adds a line
// pointing to the help, and its status is fixed to ExitWrongUse.
int UsageError(const std::string& text) {
  std::cerr << "vorlix-cli: " << text << "\nHilfe: vorlix-cli --help, vorlix-cli BEFEHL --help\n";
  return ExitWrongUse;
}

#ifdef _WIN32

// Windows hands the arguments over in UTF-16; main's char** holds them in the
// ANSI code page, which loses every character it lacks. They are taken as
// UTF-16 and turned into UTF-8 once, the program's encoding for arguments.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> args;
  int count = 0;
  // Splits the whole command line by the Windows quoting rules, the program's name included. On
  // failure the result is null and the list stays empty, which Arguments takes as the sign to use
  // argv instead.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 0; i < count; ++i) {
    // The length is passed explicitly, so the converted size contains no terminating zero that
    // would end up inside the string.
    const int wlen = static_cast<int>(wcslen(wide[i]));
    // The first call only measures and the second fills the string: "ü" is one UTF-16 unit and
    // gives len 2. An empty argument gives 0, skips the second call and is still added, so a
    // replacement typed as "" keeps its place among the arguments.
    const int len = WideCharToMultiByte(CP_UTF8, 0, wide[i], wlen, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(len), '\0');
    if (len > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], wlen, arg.data(), len, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  // CommandLineToArgvW puts the pointers and the strings into one block, so a single LocalFree
  // releases everything. It must come after the loop, which still reads from that block.
  LocalFree(wide);
  return args;
}

#else

// The empty list makes Arguments take argv as it stands on other systems.
std::vector<std::string> Utf8Arguments() { return {}; }

#endif

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv) {
  // Both sources begin with the program's name, so the first element is removed after the choice
  // between them. The second emptiness test covers an argc of 0, where there is nothing to erase.
  std::vector<std::string> args = Utf8Arguments();
  if (args.empty()) args.assign(argv, argv + argc);
  if (!args.empty()) args.erase(args.begin());
  return args;
}

// The program's own part of the command line: its texts and the options before the command.
struct TProgramOptions {
  // Without a value when the option was not typed; Run passes it to FindGame in that state too.
  std::optional<std::string> InstallDir;
  // Kept as typed. Run turns it into a code page after parsing, so --help and --version answer
  // even next to a number that does not exist.
  std::optional<std::string> CodePage;
};

// The parser keeps references to the fields of options and fills them during parsing. The struct
// must therefore stay where it is until Parse is done. Call this before AddCommands, because
// subcommands copy the settings made here when they are created.
void AddProgramOptions(CLI::App& app, TProgramOptions& options) {
  // Named, not taken from argv[0]: the help reads the same however and on whichever system it was started.
  app.name("vorlix-cli");
  // Comes before set_help_flag and the add_option calls below, because these take over the default
  // group "Optionen" as they create their options.
  GermanLabels(app);
  app.set_help_flag("-h,--help", "Diese Hilfe zeigen");
  app.set_version_flag("--version", VersionText(), "Version und Lizenz zeigen");
  // Exactly one command is required; none or two are an error of the parser. Run relies on this
  // when it starts the first command it finds parsed.
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // on Windows too, "/path" is a file, not an option
  // Lets a command pass options it does not know up to the program, so --install-dir may also
  // stand after the command, as in "export GER --install-dir ORDNER". Subcommands inherit this,
  // and OptionNamed climbs to the parents for the same reason.
  app.fallthrough();
  app.footer("Exit-Status: 0 in Ordnung, 1 Fehler (Meldung als DATEI:ZEILE: Text),\n"
             "2 falscher Aufruf, 3 check hat Probleme gefunden (mit --strict auch Hinweise).\n"
             "Lizenz: GPL-3.0-or-later (GNU GPL Version 3 oder später), vorlix-cli --version.\n"
             "Hilfe zu einem Befehl: vorlix-cli BEFEHL --help");
  app.add_option("--install-dir", options.InstallDir,
                 "Installationsordner des Spiels (der Ordner mit Text/); sonst wird das Spiel gesucht")
      ->type_name("ORDNER");
  app.add_option("--codepage", options.CodePage, "Codepage der Texte: 874, 1250 bis 1258 (sonst die des Systems)")
      ->type_name("N");
}

std::vector<TCommand> AddCommands(CLI::App& app) {
  std::vector<TCommand> commands = {AddLanguages(app), AddExport(app), AddImport(app), AddReplace(app),
                                    AddCheck(app),     AddStats(app),  AddDiff(app),   AddFonts(app),
                                    AddPreview(app)};
  for (const auto& command : commands) {
    command.Parsed->get_help_ptr()->group("Optionen");
    for (auto* opt : command.Parsed->get_options())
      if (opt->get_positional()) opt->type_name("");
  }
  return commands;
}

// Parses the command line; an exit status when that is all there is to do
// (help, version, wrong use).
std::optional<int> Parse(CLI::App& app, std::vector<std::string> args) {
  // Has to come before SlipText, which would otherwise report "help" as an unknown command and
  // "-?" as an unknown option.
  args = WithHelpFlags(app, std::move(args));
  // Asked before the parser, so that a mistyped name gets an answer with a suggestion. An empty
  // text means no slip was found, and parsing goes on.
  if (const std::string slip = SlipText(app, args); !slip.empty()) return UsageError(slip);
  // CallForHelp derives from CLI::Success, so its handler must stand first, or help would end up
  // in the one for --version. If a command was parsed, app.help() gives the help of that command
  // instead of the general one.
  try {
    ParseArguments(app, args);
  } catch (const CLI::CallForHelp&) {
    // Broken to the 80 columns of a console window.
    std::cout << Wrapped(app.help());
    return ExitDone;
  } catch (const CLI::Success& e) {  // --version
    // Prints the version text to standard output and returns the status that belongs to it, which
    // is 0 for a success.
    return app.exit(e);
  } catch (const EUsageError& e) {
    return UsageError(e.what());
  } catch (...) {
    // CurrentErrorText is handed no exception, so it is called here, inside the handler.
    return Fail(CurrentErrorText(), ExitFailed);
  }
  // No status means the line was parsed and nothing was printed; main then goes on to Run.
  return std::nullopt;
}

// Runs the command parsed, and says how it failed.
int Run(const TProgramOptions& options, const std::vector<TCommand>& commands) {
  std::optional<TCodePage> givenCodePage;
  if (options.CodePage) {
    givenCodePage = ParseCodePage(*options.CodePage);
    if (!givenCodePage) return Fail(UnknownCodePageText(*options.CodePage), ExitWrongUse);
  }
  const TCodePage codePage = ChosenCodePage(givenCodePage);
  // A journal that settling leaves alone is said once, and the command goes on.
  std::set<std::string> told;
  SetJournalNotice([&told](const std::string& journal, TJournalDoubt doubt) {
    if (!told.insert(journal).second) return;
#ifdef _WIN32
    const std::string shown = NameToUtf8(journal);
#else
    const std::string& shown = journal;
#endif
    std::cerr << "vorlix-cli: " << ForeignJournalNotice(shown, doubt) << ".\n";
  });
  try {
    const TGame game = FindCheckedGame(options.InstallDir);
    for (const auto& command : commands)
      if (*command.Parsed) return command.Run(game, codePage);
    return ExitWrongUse;
  } catch (const EUsageError& e) {
    return Fail(e.what(), ExitWrongUse);
  } catch (const ECliError& e) {
    return Fail(e);
  } catch (const EFileError& e) {
    std::string path = e.Path();
#ifdef _WIN32
    // Paths on Windows are in the system's code page like the registry's; messages are UTF-8.
    path = NameToUtf8(path);
#endif
    return Fail(ECliError(ErrorTextWithPlace(e.Facts()), 0, path));
  } catch (...) {
    // Whatever else: in German, out of memory included.
    return Fail(CurrentErrorText(), ExitFailed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const TStandardOutput output;
  CLI::App app{"vorlix-cli – Texte von Need For Speed Hot Pursuit 2 exportieren, importieren,\n"
               "prüfen. Für Übersetzer (PO für Poedit, Lokalize, Weblate; XLIFF für OmegaT),\n"
               "Tabellenkalkulation (Arbeitsmappe, CSV) und Modder (Patches)."};
  TProgramOptions options;
  AddProgramOptions(app, options);
  const std::vector<TCommand> commands = AddCommands(app);
  if (const auto status = Parse(app, Arguments(argc, argv))) return *status;
  return Run(options, commands);
}
