// vorlix-cli: export, import, check and compare the texts of the game without the window.
#include "cli/check.h"
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/slips.h"
#include "cli/stats.h"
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

int Fail(const std::string& text, int status) {
  std::cerr << "vorlix-cli: " << text << '\n';
  return status;
}

// An error with its place, printed once as "FILE:LINE: text" (the program's name only when no file is concerned).
int Fail(const ECliError& e) {
  if (e.File().empty()) return Fail(e.what(), ExitFailed);
  std::cerr << e.what() << '\n';
  return ExitFailed;
}

// vorlix-cli links libgettextpo (GPL-3.0-or-later), and so is distributed under that licence.
std::string VersionText() {
  return "vorlix-cli " VORLIX_VERSION "\n"
         "Copyright (C) 2026 die Vorlix-Entwickler\n"
         "Lizenz GPL-3.0-or-later: GNU GPL Version 3 oder später\n"
         "<https://gnu.org/licenses/gpl.html>.\n"
         "Dies ist freie Software: Du darfst sie ändern und weitergeben.\n"
         "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.";
}

// The parser's own words, in German like the rest of the program.
void GermanLabels(CLI::App& app) {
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
  app.option_defaults()->group("Optionen");
  app.group("Befehle");
}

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
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 0; i < count; ++i) {
    const int wlen = static_cast<int>(wcslen(wide[i]));
    const int len = WideCharToMultiByte(CP_UTF8, 0, wide[i], wlen, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(len), '\0');
    if (len > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], wlen, arg.data(), len, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  LocalFree(wide);
  return args;
}

#else

std::vector<std::string> Utf8Arguments() { return {}; }

#endif

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args = Utf8Arguments();
  if (args.empty()) args.assign(argv, argv + argc);
  if (!args.empty()) args.erase(args.begin());
  return args;
}

// The program's own part of the command line: its texts and the options before the command.
struct TProgramOptions {
  std::optional<std::string> InstallDir;
  std::optional<std::string> CodePage;
};

void AddProgramOptions(CLI::App& app, TProgramOptions& options) {
  // Named, not taken from argv[0]: the help reads the same however and on whichever system it was started.
  app.name("vorlix-cli");
  GermanLabels(app);
  app.set_help_flag("-h,--help", "Diese Hilfe zeigen");
  app.set_version_flag("--version", VersionText(), "Version und Lizenz zeigen");
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // on Windows too, "/path" is a file, not an option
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

// A command: its part of the command line, and what runs it once that is parsed.
struct TCommand {
  CLI::App* Parsed;
  std::function<int(const TGame&, const TCodePage&)> Run;
};

TCommand AddLanguages(CLI::App& app) {
  auto* cmd = app.add_subcommand("languages", "Die Sprachcodes des Spiels auflisten");
  return {cmd, [](const TGame& game, const TCodePage&) { return CmdLanguages(game, std::cout); }};
}

TCommand AddExport(CLI::App& app) {
  auto opt = std::make_shared<TExportOptions>();
  auto* cmd = app.add_subcommand("export", "Eine Sprache als Arbeitsmappe (.xlsx), CSV, PO oder XLIFF ausgeben");
  cmd->footer("Beispiele:\n"
                    "  vorlix-cli export GER -o ger.xlsx                Arbeitsmappe, jede Zelle Text (\"@\")\n"
                    "  vorlix-cli export POL --source ENG -o pol.xlsx   dazu die Spalten source (Englisch) und Notiz\n"
                    "  vorlix-cli export GER -o ger.csv                 CSV (UTF-8, index,key,text,start)\n"
                    "  vorlix-cli export GER --excel -o ger.csv         CSV für Excel (BOM, ';')\n"
                    "  vorlix-cli export POL --source ENG -o pol.po     PO: msgid Englisch, msgstr Polnisch\n"
                    "  vorlix-cli export ENG -o eng.pot                 PO-Vorlage zum Übersetzen\n"
                    "  vorlix-cli export GER --format xlsx -o - | ...   Arbeitsmappe auf die Standardausgabe\n"
                    "  vorlix-cli export GER --context all -o ger.xlf   XLIFF für OmegaT, die anderen Sprachen als Notizen\n"
                    "  vorlix-cli export GER --untranslated -o rest.po  nur, was noch zu übersetzen ist\n"
                    "PO, .xlsx und XLIFF tragen je Eintrag das Längenbudget: die meisten Zeichen\n"
                    "und Zeilen, die eine der anderen Sprachen des Spiels für ihn hat.");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. ENG")->required();
  cmd->add_option("-o,--output", opt->Output, "Zieldatei statt der Standardausgabe (- für die Standardausgabe)")
      ->type_name("DATEI");
  cmd->add_option("--format", opt->Format,
                        "csv, po, pot, xlsx oder xliff; sonst nach der Endung von DATEI, sonst csv")
      ->type_name("FORMAT");
  cmd->add_option("--source", opt->Source,
                        "PO: Vergleichssprache für msgid (ohne: Vorlage mit leerem msgstr); .xlsx: Spalte source")
      ->type_name("CODE");
  cmd->add_flag("--sorted", opt->Sorted, "CSV und .xlsx nach Schlüssel sortiert wie im Editor");
  cmd->add_flag("--excel", opt->Excel, "CSV für Tabellenkalkulationen: mit BOM und ';' getrennt");
  cmd->add_option("--context", opt->Context,
                        "Dazu die Texte dieser Sprachen (z. B. FRA,SPA; all: alle übrigen), nur zum Nachsehen")
      ->type_name("CODES");
  cmd->add_flag("--untranslated", opt->Untranslated,
                      "Nur Einträge, deren Text leer oder gleich der Vergleichssprache ist");
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdExport(game, *opt, codePage, std::cout); }};
}

TCommand AddImport(CLI::App& app) {
  auto opt = std::make_shared<TImportOptions>();
  auto* cmd =
      app.add_subcommand("import", "Texte aus .xlsx, .ods, CSV, PO oder XLIFF übernehmen und die Sprache speichern");
  cmd->footer(".xlsx/.ods: erstes Blatt, Spalten index und text, key optional; jede Zelle muss\n"
                    "     Text sein (eine Zahl, ein Datum oder eine Formel wird mit Zeile und Spalte\n"
                    "     abgelehnt).\n"
                    "CSV: Spalten index und text, key optional (muss dann passen); ',', ';' oder\n"
                    "     Tabulator getrennt, UTF-8 mit oder ohne BOM, UTF-16 nach seinem BOM, mit\n"
                    "     --encoding windows-1250 usw. auch \"ANSI\" einer Windows-Codepage, wie\n"
                    "     Excel es speichert, mit --encoding iso-8859-2, koi8-r usw. die\n"
                    "     Kodierungen von Linux. UTF-8 mit Buchstaben jenseits von ASCII wird unter\n"
                    "     --encoding abgelehnt.\n"
                    "PO:  jede Meldung mit nicht leerem msgstr, die nicht fuzzy ist, ersetzt ihren\n"
                    "     Text.\n"
                    "XLIFF: jede trans-unit mit nicht leerem target, gefunden über ihre id;\n"
                    "     übergangen wird ein target, das nur die source wiederholt und nicht fertig\n"
                    "     ist (mit --only-translated jedes, dessen state nicht translated,\n"
                    "     signed-off oder final ist).\n"
                    "Zeilenumbrüche: ein Text nur mit LF (wie Tabellenkalkulationen und Poedit sie\n"
                    "liefern) bekommt CR LF, wenn der bisherige Text (ist er einzeilig oder leer:\n"
                    "der Text der Vergleichssprache) CR LF hat. Die Zusammenfassung nennt, wie viele\n"
                    "Texte das betraf.\n"
                    "Jeder Export nennt je Eintrag den Text, von dem er ausging (Spalte start,\n"
                    "in PO der Kommentar, in XLIFF die Notiz vorlix-start): übernommen wird nur,\n"
                    "was in der Datei anders ist; was auch im Spiel inzwischen anders ist, ist ein\n"
                    "Konflikt: dann wird nichts gespeichert, außer --theirs oder --ours entscheidet.\n"
                    "Eine Datei einer anderen Sprache (PO-Kopf, Eigenschaft der Arbeitsmappe,\n"
                    "Notiz vorlix-start in XLIFF, Dateiname wie ger.csv) wird abgelehnt, außer\n"
                    "--language bestätigt sie; dann wird jeder ihrer Texte übernommen. Die\n"
                    "geänderten Einträge prüft import wie check; andere printf-Platzhalter als in\n"
                    "der Vergleichssprache verhindern das Speichern (außer mit --force), und ein\n"
                    "Text, der sich nur durch \"?\" statt eines Buchstabens unterscheidet, wird\n"
                    "vorher genannt.\n"
                    "Bei jedem Fehler wird nichts gespeichert. --dry-run zeigt je Eintrag, was sich\n"
                    "ändern würde (alter und neuer Text auf einer Zeile, Umbrüche als ␍␊), und\n"
                    "speichert nichts.\n"
                    "DATEI - liest die Standardeingabe; dann ist --format nötig.");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. GER")->required();
  cmd->add_option("DATEI", opt->Input, ".xlsx-, .ods-, CSV-, PO- oder XLIFF-Datei; - für die Standardeingabe")
      ->required();
  cmd->add_option("--format", opt->Format, "csv, po, pot, xlsx, ods oder xliff; sonst nach der Endung von DATEI")
      ->type_name("FORMAT");
  cmd->add_option("--source", opt->Source,
                        "Vergleichssprache für die Zeilenumbrüche einzeiliger und leerer Einträge (Vorgabe: ENG)")
      ->type_name("CODE");
  cmd->add_option("--encoding", opt->Encoding,
                  "CSV: utf-8 (Vorgabe; UTF-16 nach seiner Kennung), windows-874, windows-1250 bis -1258 "
                  "(auch 1250 usw.), iso-8859-1 bis -16, koi8-r, koi8-u")
      ->type_name("KODIERUNG");
  cmd->add_flag("--only-translated", opt->OnlyTranslated,
                      "XLIFF: Einheiten übergehen, deren state nicht fertig sagt (etwa needs-translation)");
  cmd->add_flag("--dry-run", opt->DryRun,
                      "Alles prüfen und zeigen, was sich ändern würde, aber nichts speichern");
  cmd->add_flag("--theirs", opt->Theirs, "Konflikte: der Text der Datei gilt");
  cmd->add_flag("--ours", opt->Ours, "Konflikte: der Text des Spiels bleibt");
  cmd->add_flag("--ignore-start", opt->IgnoreStart,
                      "Jeden Text der Datei übernehmen, auch die unveränderten (etwa in eine andere Installation)");
  cmd->add_option("--language", opt->Language,
                        "Bestätigt, dass die Datei aus dieser Sprache nach CODE soll (sie nennt eine andere)")
      ->type_name("CODE");
  cmd->add_flag("--strict", opt->Strict,
                      "Nichts speichern, wenn check in einem geänderten Eintrag etwas findet (auch Hinweise)");
  cmd->add_flag("--force", opt->Force,
                      "Auch Texte übernehmen, deren printf-Platzhalter nicht die der Vergleichssprache sind");
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdImport(game, *opt, codePage, std::cout); }};
}

TCommand AddReplace(CLI::App& app) {
  auto opt = std::make_shared<TReplaceOptions>();
  auto* cmd = app.add_subcommand("replace", "In allen Texten einer Sprache suchen und ersetzen");
  cmd->footer("SUCHE wird wörtlich gesucht, mit --regex als regulärer Ausdruck (ECMAScript;\n"
                     "in ERSATZ stehen $1 … $9 für die Gruppen). \\n in SUCHE und ERSATZ ist der\n"
                     "Zeilenumbruch des Eintrags (CR LF oder LF). Mit -i sind Groß- und\n"
                     "Kleinbuchstaben der Codepage gleich (Ą wie ą, Й wie й), und \\w und \\b kennen\n"
                     "ihre Buchstaben. Gespeichert wird wie bei import: bei einem Fehler nichts, und\n"
                     "nicht, wenn ein anderes Programm die Dateien inzwischen geändert hat.\n"
                     "Beispiele:\n"
                     "  vorlix-cli replace GER --dry-run Polizei Streife     zeigen, was sich ändern würde\n"
                     "  vorlix-cli replace GER --regex '(\\d+) €' '€ $1'      Gruppen in der Ersetzung\n"
                     "  vorlix-cli replace GER --keys CAR_ -i gt GT          nur Schlüssel, die mit CAR_ beginnen");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. GER")->required();
  cmd->add_option("SUCHE", opt->Search, "Der gesuchte Text")->required();
  cmd->add_option("ERSATZ", opt->Replacement, "Der neue Text (darf leer sein)")->required();
  cmd->add_flag("--regex", opt->Regex, "SUCHE ist ein regulärer Ausdruck (ECMAScript)");
  cmd->add_flag("-i,--ignore-case", opt->IgnoreCase, "Groß- und Kleinbuchstaben der Codepage gleich behandeln");
  cmd->add_option("--keys", opt->Keys, "Nur Einträge, deren Schlüssel so beginnt")->type_name("ANFANG");
  cmd->add_flag("--dry-run", opt->DryRun, "Zeigen, was sich ändern würde, aber nichts speichern");
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdReplace(game, *opt, codePage, std::cout); }};
}

TCommand AddCheck(CLI::App& app) {
  auto opt = std::make_shared<TCheckOptions>();
  auto* cmd = app.add_subcommand("check", "Schlüsseldatei und Sprachen auf Fehler prüfen");
  cmd->footer("Eine Zeile je Problem: CODE index key: was (DBG ist die Schlüsseldatei\n"
                   "text.dbg), dann unter \"Hinweise\" was Übersetzer prüfen sollten: ein Text der\n"
                   "Vergleichssprache, verschieden übersetzt; verschiedene Texte, gleich übersetzt;\n"
                   "mehr Zeilen als dort oder länger als --max-length-ratio mal so lang (nur bei\n"
                   "Vergleichstexten ab 10 Zeichen). Hat das Spiel drei Sprachen oder mehr, gilt\n"
                   "für die Länge statt der Vergleichssprache das Budget: die meisten Zeilen und\n"
                   "Zeichen, die eine der anderen Sprachen für den Eintrag hat.\n"
                   "--format json gibt ein JSON-Dokument aus (ein Objekt je Problem und Hinweis:\n"
                   "kind, language, index, key, message), mit demselben Exit-Status.\n"
                   "Dann eine Zusammenfassung. Exit-Status 0 ohne Probleme, 3 mit (mit --strict\n"
                   "zählen Hinweise als Probleme), 1 wenn check selbst scheitert.\n"
                   "Alle Dateien werden nur gelesen; nur ein vom Abbruch unterbrochenes Speichern\n"
                   "wird vorher abgeschlossen, wie beim Laden (das alte Dateipaar kommt zurück).\n"
                   "--spelling: je Eintrag die Wörter, die das Wörterbuch der Sprache nicht kennt\n"
                   "(GER de_DE, ENG en_US, POL pl_PL, RUS ru_RU …; Linux: /usr/share/hunspell,\n"
                   "Windows: der Ordner dictionaries neben dem Programm und LibreOffice). Ein Wort,\n"
                   "das unverändert im Text der Vergleichssprache steht, ist ein Name und kein\n"
                   "Fehler; Platzhalter, Steuerzeichen, Zahlen und Wörter mit Ziffern oder _ werden\n"
                   "nicht geprüft. JSON: kind \"spelling\" mit word und suggestions. Ohne\n"
                   "Wörterbuch für eine Sprache: Exit-Status 1. --dictionary und --words schalten\n"
                   "--spelling ein.");
  cmd->add_option("CODE", opt->Codes, "Nur diese Sprachen (sonst alle)");
  cmd->add_option("--source", opt->Source,
                       "Vergleichssprache für printf-Platzhalter, CR LF und Hinweise (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("CODE");
  cmd->add_option("--max-length-ratio", opt->MaxLengthRatio,
                       "Hinweis, wenn ein Text mehr als so oft so lang ist wie in der Vergleichssprache (Vorgabe: 2)")
      ->type_name("ZAHL")
      ->transform([](const std::string& typed) { return PositiveNumberArg("--max-length-ratio", typed); });
  cmd->add_option("--format", opt->Format,
                       "json: ein JSON-Dokument mit einem Objekt je Problem und Hinweis (für Skripte und CI)")
      ->type_name("FORMAT");
  cmd->add_flag("--strict", opt->Strict, "Hinweise zählen als Probleme (Exit-Status 3), etwa vor einer Veröffentlichung");
  cmd->add_flag("--spelling", opt->Spelling,
                "Rechtschreibung mit Hunspell: unbekannte Wörter als Hinweise, mit bis zu fünf Vorschlägen");
  cmd->add_option("--dictionary", opt->Dictionary,
                  "Dieses Wörterbuch statt dem der Sprache: ein Name (de_AT) oder eine Datei NAME.dic, die .aff daneben")
      ->type_name("NAME|DATEI.dic");
  cmd->add_option("--words", opt->Words, "Eigene Wörter des Teams: UTF-8, ein Wort je Zeile, # für Kommentare")
      ->type_name("DATEI");
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdCheck(game, *opt, codePage, std::cout); }};
}

TCommand AddStats(CLI::App& app) {
  auto opt = std::make_shared<TStatsOptions>();
  auto* cmd = app.add_subcommand("stats", "Je Sprache zählen, wie weit sie übersetzt ist");
  cmd->footer("Je Sprache: Einträge, leere, gleich der Vergleichssprache, übersetzt (nicht\n"
                   "leer und anders), Wörter, Zeichen (ohne Zeilenumbrüche) und der Anteil\n"
                   "übersetzt (übersetzt geteilt durch die Einträge, die nicht in beiden Sprachen\n"
                   "leer sind). Liest nur.");
  cmd->add_option("CODE", opt->Codes, "Nur diese Sprachen (sonst alle)");
  cmd->add_option("--source", opt->Source, "Vergleichssprache (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("CODE");
  cmd->add_option("--format", opt->Format, "csv oder json für Skripte; sonst eine Tabelle")->type_name("FORMAT");
  return {cmd, [opt](const TGame& game, const TCodePage&) { return CmdStats(game, *opt, std::cout); }};
}

TCommand AddDiff(CLI::App& app) {
  auto opt = std::make_shared<TDiffOptions>();
  auto* cmd = app.add_subcommand("diff", "Geänderte Texte gegenüber einem anderen Spielordner als Patch (CSV)");
  cmd->footer("Der Patch enthält die Texte dieses Spiels, die sich von ORDNER unterscheiden;\n"
                  "vorlix-cli --install-dir ORDNER import CODE patch.csv macht ORDNER gleich.");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. GER")->required();
  cmd->add_option("--against", opt->Against, "Der andere Spielordner (der Ordner mit Text/)")
      ->type_name("ORDNER")
      ->required();
  cmd->add_option("-o,--output", opt->Output, "Zieldatei statt der Standardausgabe (- für die Standardausgabe)")
      ->type_name("DATEI");
  cmd->add_flag("--excel", opt->Excel, "CSV für Tabellenkalkulationen: mit BOM und ';' getrennt");
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdDiff(game, *opt, codePage, std::cout, std::cerr); }};
}

std::vector<TCommand> AddCommands(CLI::App& app) {
  std::vector<TCommand> commands = {AddLanguages(app), AddExport(app), AddImport(app), AddReplace(app),
                                    AddCheck(app),     AddStats(app),  AddDiff(app)};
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
  args = WithHelpFlags(app, std::move(args));
  if (const std::string slip = SlipText(app, args); !slip.empty()) return UsageError(slip);
  try {
    ParseArguments(app, args);
  } catch (const CLI::CallForHelp&) {
    // Broken to the 80 columns of a console window.
    std::cout << Wrapped(app.help());
    return ExitDone;
  } catch (const CLI::Success& e) {  // --version
    return app.exit(e);
  } catch (const EUsageError& e) {
    return UsageError(e.what());
  } catch (...) {
    return Fail(CurrentErrorText(), ExitFailed);
  }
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
