// vorlix-cli: export, import, check and compare the texts of the game without the window.
#include "cli/check.h"
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/stats.h"
#include "cli/usage.h"
#include "cli/output.h"
#include "formats/po.h"
#include "install/codepage.h"
#include "formats/workbook.h"
#include "text/errors.h"

#include <CLI/CLI.hpp>

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <vector>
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
         "Lizenz GPL-3.0-or-later: GNU GPL Version 3 oder später <https://gnu.org/licenses/gpl.html>.\n"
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

int UsageError(const CLI::ParseError& e) {
  std::cerr << "vorlix-cli: " << UsageText(e) << "\nHilfe: vorlix-cli --help, vorlix-cli BEFEHL --help\n";
  return 2;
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

#endif

}  // namespace

int main(int argc, char** argv) {
  const TStandardOutput output;
#ifdef _WIN32
  std::vector<std::string> utf8Args = Utf8Arguments();
  std::vector<char*> utf8Argv;
  for (auto& a : utf8Args) utf8Argv.push_back(a.data());
  utf8Argv.push_back(nullptr);
  if (!utf8Args.empty()) {
    argc = static_cast<int>(utf8Args.size());
    argv = utf8Argv.data();
  }
#endif
  CLI::App app{"vorlix-cli – Texte von Need For Speed Hot Pursuit 2 exportieren, importieren und prüfen.\n"
               "Für Übersetzer (PO für Poedit, Lokalize, Weblate), Tabellenkalkulation (CSV) und Modder (Patches)."};
  // Named, not taken from argv[0]: the help reads the same however and on whichever system it was started.
  app.name("vorlix-cli");
  GermanLabels(app);
  app.set_help_flag("-h,--help", "Diese Hilfe zeigen");
  app.set_version_flag("--version", VersionText(), "Version und Lizenz zeigen");
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // on Windows too, "/path" is a file, not an option
  app.fallthrough();
  app.footer("Exit-Status: 0 in Ordnung, 1 Fehler (Meldung als DATEI:ZEILE: Text), 2 falscher Aufruf,\n"
             "3 check hat Probleme gefunden (mit --strict auch Hinweise).\n"
             "Lizenz: GPL-3.0-or-later (GNU GPL Version 3 oder später), siehe vorlix-cli --version.\n"
             "Hilfe zu einem Befehl: vorlix-cli BEFEHL --help");

  std::optional<std::string> installDir;
  app.add_option("--install-dir", installDir,
                 "Installationsordner des Spiels (der Ordner mit Text/); sonst wird das Spiel gesucht")
      ->type_name("DIR");

  auto* languages = app.add_subcommand("languages", "Die Sprachcodes des Spiels auflisten");

  TExportOptions exportOpt;
  auto* exportCmd = app.add_subcommand("export", "Eine Sprache als Arbeitsmappe (.xlsx), CSV oder PO ausgeben");
  exportCmd->footer("Beispiele:\n"
                    "  vorlix-cli export GER -o ger.xlsx                Arbeitsmappe, jede Zelle Text (\"@\")\n"
                    "  vorlix-cli export POL --source ENG -o pol.xlsx   dazu die Spalten source (Englisch) und Notiz\n"
                    "  vorlix-cli export GER -o ger.csv                 CSV (UTF-8, index,key,text)\n"
                    "  vorlix-cli export GER --excel -o ger.csv         CSV für Excel (BOM, ';')\n"
                    "  vorlix-cli export POL --source ENG -o pol.po     PO: msgid Englisch, msgstr Polnisch\n"
                    "  vorlix-cli export ENG -o eng.pot                 PO-Vorlage zum Übersetzen\n"
                    "  vorlix-cli export GER --format xlsx -o - | ...   Arbeitsmappe auf die Standardausgabe\n"
                    "  vorlix-cli export GER --context all -o ger.xlf   XLIFF für OmegaT, die anderen Sprachen als Notizen\n"
                    "  vorlix-cli export GER --untranslated -o rest.po  nur, was noch zu übersetzen ist\n"
                    "PO, .xlsx und XLIFF tragen je Eintrag das Längenbudget: die meisten Zeichen und Zeilen,\n"
                    "die eine der Sprachen des Spiels für ihn hat.");
  exportCmd->add_option("CODE", exportOpt.Code, "Sprachcode, z. B. ENG")->required();
  exportCmd->add_option("-o,--output", exportOpt.Output, "Zieldatei statt der Standardausgabe (- für die Standardausgabe)")
      ->type_name("FILE");
  exportCmd->add_option("--format", exportOpt.Format,
                        "csv, po, pot, xlsx oder xliff; sonst nach der Endung von FILE, sonst csv")
      ->type_name("FORMAT");
  exportCmd->add_option("--source", exportOpt.Source,
                        "PO: Vergleichssprache für msgid (ohne: Vorlage mit leerem msgstr); .xlsx: Spalte source")
      ->type_name("REF");
  exportCmd->add_flag("--sorted", exportOpt.Sorted, "CSV und .xlsx nach Schlüssel sortiert wie im Editor");
  exportCmd->add_flag("--excel", exportOpt.Excel, "CSV für Tabellenkalkulationen: mit BOM und ';' getrennt");
  exportCmd->add_option("--context", exportOpt.Context,
                        "Dazu die Texte dieser Sprachen (z. B. FRA,SPA; all: alle übrigen), nur zum Nachsehen")
      ->type_name("CODES");
  exportCmd->add_flag("--untranslated", exportOpt.Untranslated,
                      "Nur Einträge, deren Text leer oder gleich der Vergleichssprache ist");

  TImportOptions importOpt;
  auto* importCmd =
      app.add_subcommand("import", "Texte aus .xlsx, .ods, CSV oder PO übernehmen und die Sprache speichern");
  importCmd->footer(".xlsx/.ods: erstes Blatt, Spalten index und text, key optional; jede Zelle muss Text sein\n"
                    "     (eine Zahl, ein Datum oder eine Formel wird mit Zeile und Spalte abgelehnt).\n"
                    "CSV: Spalten index und text, key optional (muss dann passen); ',' oder ';' getrennt,\n"
                    "     UTF-8 mit oder ohne BOM, mit --encoding windows-1252 auch Windows-1252.\n"
                    "PO:  jede Meldung mit nicht leerem msgstr, die nicht fuzzy ist, ersetzt ihren Text.\n"
                    "XLIFF: jede trans-unit mit nicht leerem target, gefunden über ihre id; übergangen wird ein\n"
                    "     target, das nur die source wiederholt und nicht fertig ist (mit --only-translated\n"
                    "     jedes, dessen state nicht translated, signed-off oder final ist).\n"
                    "Zeilenumbrüche: ein Text nur mit LF (wie Tabellenkalkulationen und Poedit sie liefern)\n"
                    "bekommt CR LF, wenn der bisherige Text (ist er einzeilig oder leer: der Text der\n"
                    "Vergleichssprache) CR LF hat. Die Zusammenfassung nennt, wie viele Texte das betraf.\n"
                    "Jeder Export nennt je Eintrag den Text, von dem er ausging (Spalte start, in PO der Kommentar\n"
                    "vorlix-start): übernommen wird nur, was in der Datei anders ist; was auch im Spiel inzwischen\n"
                    "anders ist, ist ein Konflikt und wird mit --theirs oder --ours entschieden, sonst nichts gespeichert.\n"
                    "Eine Datei einer anderen Sprache (PO-Kopf, Eigenschaft der Arbeitsmappe, Dateiname wie ger.csv)\n"
                    "wird abgelehnt, außer --language bestätigt sie. Die geänderten Einträge prüft import wie check.\n"
                    "Bei jedem Fehler wird nichts gespeichert. --dry-run zeigt je Eintrag, was sich ändern würde\n"
                    "(alter und neuer Text auf einer Zeile, Umbrüche als ␍␊), und speichert nichts.\n"
                    "FILE - liest die Standardeingabe; dann ist --format nötig.");
  importCmd->add_option("CODE", importOpt.Code, "Sprachcode, z. B. GER")->required();
  importCmd->add_option("FILE", importOpt.Input, ".xlsx-, .ods-, CSV- oder PO-Datei; - für die Standardeingabe")
      ->required();
  importCmd->add_option("--format", importOpt.Format, "csv, po, pot, xlsx, ods oder xliff; sonst nach der Endung von FILE")
      ->type_name("FORMAT");
  importCmd->add_option("--source", importOpt.Source,
                        "Vergleichssprache für die Zeilenumbrüche einzeiliger und leerer Einträge (Vorgabe: ENG)")
      ->type_name("REF");
  importCmd->add_option("--encoding", importOpt.Encoding, "CSV: utf-8 (Vorgabe) oder windows-1252")
      ->type_name("ENC");
  importCmd->add_flag("--only-translated", importOpt.OnlyTranslated,
                      "XLIFF: Einheiten übergehen, deren state nicht fertig sagt (etwa needs-translation)");
  importCmd->add_flag("--dry-run", importOpt.DryRun,
                      "Alles prüfen und zeigen, was sich ändern würde, aber nichts speichern");
  importCmd->add_flag("--theirs", importOpt.Theirs, "Konflikte: der Text der Datei gilt");
  importCmd->add_flag("--ours", importOpt.Ours, "Konflikte: der Text des Spiels bleibt");
  importCmd->add_flag("--ignore-start", importOpt.IgnoreStart,
                      "Jeden Text der Datei übernehmen, auch die unveränderten (etwa in eine andere Installation)");
  importCmd->add_option("--language", importOpt.Language,
                        "Bestätigt, dass die Datei aus dieser Sprache nach CODE soll (sie nennt eine andere)")
      ->type_name("CODE");
  importCmd->add_flag("--strict", importOpt.Strict,
                      "Nichts speichern, wenn check in einem geänderten Eintrag etwas findet (auch Hinweise)");

  TReplaceOptions replaceOpt;
  auto* replaceCmd = app.add_subcommand("replace", "In allen Texten einer Sprache suchen und ersetzen");
  replaceCmd->footer("SEARCH wird wörtlich gesucht, mit --regex als regulärer Ausdruck (ECMAScript; in REPLACEMENT\n"
                     "stehen $1 … $9 für die Gruppen). \\n in SEARCH und REPLACEMENT ist der Zeilenumbruch des\n"
                     "Eintrags (CR LF oder LF). Gespeichert wird wie bei import: bei einem Fehler nichts, und nicht,\n"
                     "wenn ein anderes Programm die Dateien inzwischen geändert hat.\n"
                     "Beispiele:\n"
                     "  vorlix-cli replace GER --dry-run Polizei Streife     zeigen, was sich ändern würde\n"
                     "  vorlix-cli replace GER --regex '(\\d+) €' '€ $1'      Gruppen in der Ersetzung\n"
                     "  vorlix-cli replace GER --keys CAR_ -i gt GT          nur Schlüssel, die mit CAR_ beginnen");
  replaceCmd->add_option("CODE", replaceOpt.Code, "Sprachcode, z. B. GER")->required();
  replaceCmd->add_option("SEARCH", replaceOpt.Search, "Der gesuchte Text")->required();
  replaceCmd->add_option("REPLACEMENT", replaceOpt.Replacement, "Der neue Text (darf leer sein)")->required();
  replaceCmd->add_flag("--regex", replaceOpt.Regex, "SEARCH ist ein regulärer Ausdruck (ECMAScript)");
  replaceCmd->add_flag("-i,--ignore-case", replaceOpt.IgnoreCase, "a-z und A-Z gleich behandeln wie die Suche im Editor");
  replaceCmd->add_option("--keys", replaceOpt.Keys, "Nur Einträge, deren Schlüssel so beginnt")->type_name("PREFIX");
  replaceCmd->add_flag("--dry-run", replaceOpt.DryRun, "Zeigen, was sich ändern würde, aber nichts speichern");

  TCheckOptions checkOpt;
  auto* checkCmd = app.add_subcommand("check", "Schlüsseldatei und Sprachen auf Fehler prüfen");
  checkCmd->footer("Eine Zeile je Problem: CODE index key: was (DBG ist die Schlüsseldatei text.dbg),\n"
                   "dann unter \"Hinweise\" was Übersetzer prüfen sollten: ein Text der Vergleichssprache,\n"
                   "verschieden übersetzt; verschiedene Texte, gleich übersetzt; mehr Zeilen als dort oder\n"
                   "länger als --max-length-ratio mal so lang (nur bei Vergleichstexten ab 10 Zeichen).\n"
                   "Hat das Spiel drei Sprachen oder mehr, gilt für die Länge statt der Vergleichssprache das\n"
                   "Budget: die meisten Zeilen und Zeichen, die eine der anderen Sprachen für den Eintrag hat.\n"
                   "--format json gibt ein JSON-Dokument aus (ein Objekt je Problem und Hinweis: kind, language,\n"
                   "index, key, message), mit demselben Exit-Status.\n"
                   "Dann eine Zusammenfassung. Exit-Status 0 ohne Probleme, 3 mit (mit --strict zählen\n"
                   "Hinweise als Probleme), 1 wenn check selbst scheitert.\n"
                   "Alle Dateien werden nur zum Lesen geöffnet.");
  checkCmd->add_option("CODE", checkOpt.Codes, "Nur diese Sprachen (sonst alle)");
  checkCmd->add_option("--source", checkOpt.Source,
                       "Vergleichssprache für printf-Platzhalter, CR LF und Hinweise (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("REF");
  checkCmd->add_option("--max-length-ratio", checkOpt.MaxLengthRatio,
                       "Hinweis, wenn ein Text mehr als so oft so lang ist wie in der Vergleichssprache (Vorgabe: 2)")
      ->type_name("ZAHL")
      // "1,5" as a German types it.
      ->transform([](std::string value) {
        for (char& c : value)
          if (c == ',') c = '.';
        return value;
      })
      ->check(CLI::PositiveNumber);
  checkCmd->add_option("--format", checkOpt.Format,
                       "json: ein JSON-Dokument mit einem Objekt je Problem und Hinweis (für Skripte und CI)")
      ->type_name("FORMAT");
  checkCmd->add_flag("--strict", checkOpt.Strict, "Hinweise zählen als Probleme (Exit-Status 3), etwa vor einer Veröffentlichung");

  TStatsOptions statsOpt;
  auto* statsCmd = app.add_subcommand("stats", "Je Sprache zählen, wie weit sie übersetzt ist");
  statsCmd->footer("Je Sprache: Einträge, leere, gleich der Vergleichssprache, übersetzt (nicht leer und anders),\n"
                   "Wörter, Zeichen (ohne Zeilenumbrüche) und der Anteil übersetzt (übersetzt geteilt durch die\n"
                   "Einträge, die nicht in beiden Sprachen leer sind). Liest nur.");
  statsCmd->add_option("CODE", statsOpt.Codes, "Nur diese Sprachen (sonst alle)");
  statsCmd->add_option("--source", statsOpt.Source, "Vergleichssprache (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("REF");
  statsCmd->add_option("--format", statsOpt.Format, "csv oder json für Skripte; sonst eine Tabelle")->type_name("FORMAT");

  TDiffOptions diffOpt;
  auto* diffCmd = app.add_subcommand("diff", "Geänderte Texte gegenüber einem anderen Spielordner als Patch (CSV)");
  diffCmd->footer("Der Patch enthält die Texte dieses Spiels, die sich von DIR unterscheiden;\n"
                  "vorlix-cli --install-dir DIR import CODE patch.csv macht DIR gleich.");
  diffCmd->add_option("CODE", diffOpt.Code, "Sprachcode, z. B. GER")->required();
  diffCmd->add_option("--against", diffOpt.Against, "Der andere Spielordner (der Ordner mit Text/)")
      ->type_name("DIR")
      ->required();
  diffCmd->add_option("-o,--output", diffOpt.Output, "Zieldatei statt der Standardausgabe (- für die Standardausgabe)")
      ->type_name("FILE");
  diffCmd->add_flag("--excel", diffOpt.Excel, "CSV für Tabellenkalkulationen: mit BOM und ';' getrennt");

  for (auto* cmd : {languages, exportCmd, importCmd, replaceCmd, checkCmd, statsCmd, diffCmd}) {
    cmd->get_help_ptr()->group("Optionen");
    for (auto* opt : cmd->get_options())
      if (opt->get_positional()) opt->type_name("");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e);
  }

  try {
    FindGame(installDir);
    if (*languages) return CmdLanguages(std::cout);
    if (*exportCmd) return CmdExport(exportOpt, std::cout);
    if (*importCmd) return CmdImport(importOpt, std::cout);
    if (*replaceCmd) return CmdReplace(replaceOpt, std::cout);
    if (*checkCmd) return CmdCheck(checkOpt, std::cout);
    if (*statsCmd) return CmdStats(statsOpt, std::cout);
    if (*diffCmd) return CmdDiff(diffOpt, std::cout, std::cerr);
    return 2;
  } catch (const EUsageError& e) {
    return Fail(e.what(), ExitWrongUse);
  } catch (const ECliError& e) {
    return Fail(e);
  } catch (const EFileError& e) {
    const std::string place = ErrorPlace(e.Facts());
    std::string path = e.Path();
#ifdef _WIN32
    // Paths on Windows are Windows-1252 like the registry's; messages are UTF-8.
    path = Cp1252ToUtf8(path);
#endif
    return Fail(ECliError(ErrorText(e.Facts()) + (place.empty() ? "" : " (" + place + ")"), 0, path));
  } catch (const std::exception& e) {
    return Fail(e.what(), ExitFailed);
  }
}
