// vorlix-cli: export, import, check and compare the texts of the game without the window.
#include "cli/check.h"
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/slips.h"
#include "cli/stats.h"
#include "cli/usage.h"
#include "cli/output.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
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
  return 2;
}

// The parser's error in German, with what only the whole command line tells.
std::string UsageText(const CLI::ParseError& e, const CLI::App& app) {
  if (dynamic_cast<const CLI::RequiredError*>(&e) && std::string(e.what()).find("subcommand") != std::string::npos) {
    const std::vector<std::string> names = CommandNames(app);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
      list += (i == 0 ? "" : i + 1 == names.size() ? " oder " : ", ") + names[i];
    return "Ein Befehl fehlt (" + list + ")";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // In the order typed: the parser's own message lists them last first.
    const std::vector<std::string> extras = app.remaining(true);
    std::string list;
    for (const std::string& arg : extras) list += (list.empty() ? "" : " ") + arg;
    return (extras.size() == 1 ? "Unerwartetes Argument: " : "Unerwartete Argumente: ") + list;
  }
  std::string text = vorlix::cli::UsageText(e);
  // "--output" alone says less than "--output DATEI".
  if (const std::string missing = "Der Wert fehlt: "; text.rfind(missing, 0) == 0) {
    const std::string name = text.substr(missing.size());
    std::vector<const CLI::App*> levels = app.get_subcommands({});
    levels.insert(levels.begin(), &app);
    for (const CLI::App* level : levels)
      for (const CLI::Option* opt : level->get_options())
        if (!opt->get_positional() && opt->check_name(name) && !opt->get_type_name().empty())
          return text + " " + opt->get_type_name();
  }
  return text;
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
  CLI::App app{"vorlix-cli – Texte von Need For Speed Hot Pursuit 2 exportieren, importieren, prüfen.\n"
               "Für Übersetzer (PO für Poedit, Lokalize, Weblate), Tabellenkalkulation\n"
               "(Arbeitsmappe, CSV) und Modder (Patches)."};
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

  std::optional<std::string> installDir;
  app.add_option("--install-dir", installDir,
                 "Installationsordner des Spiels (der Ordner mit Text/); sonst wird das Spiel gesucht")
      ->type_name("ORDNER");
  std::optional<std::string> codePageOption;
  app.add_option("--codepage", codePageOption, "Codepage der Texte: 874, 1250 bis 1258 (sonst die des Systems)")
      ->type_name("N");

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
      ->type_name("DATEI");
  exportCmd->add_option("--format", exportOpt.Format,
                        "csv, po, pot, xlsx oder xliff; sonst nach der Endung von DATEI, sonst csv")
      ->type_name("FORMAT");
  exportCmd->add_option("--source", exportOpt.Source,
                        "PO: Vergleichssprache für msgid (ohne: Vorlage mit leerem msgstr); .xlsx: Spalte source")
      ->type_name("CODE");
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
  importCmd->footer(".xlsx/.ods: erstes Blatt, Spalten index und text, key optional; jede Zelle muss\n"
                    "     Text sein (eine Zahl, ein Datum oder eine Formel wird mit Zeile und Spalte\n"
                    "     abgelehnt).\n"
                    "CSV: Spalten index und text, key optional (muss dann passen); ',' oder ';'\n"
                    "     getrennt, UTF-8 mit oder ohne BOM, mit --encoding windows-1250 usw. auch\n"
                    "     \"ANSI\" einer Windows-Codepage, wie Excel es speichert.\n"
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
                    "in PO der Kommentar vorlix-start): übernommen wird nur, was in der Datei\n"
                    "anders ist; was auch im Spiel inzwischen anders ist, ist ein Konflikt: dann\n"
                    "wird nichts gespeichert, außer --theirs oder --ours entscheidet.\n"
                    "Eine Datei einer anderen Sprache (PO-Kopf, Eigenschaft der Arbeitsmappe,\n"
                    "Dateiname wie ger.csv) wird abgelehnt, außer --language bestätigt sie. Die\n"
                    "geänderten Einträge prüft import wie check.\n"
                    "Bei jedem Fehler wird nichts gespeichert. --dry-run zeigt je Eintrag, was sich\n"
                    "ändern würde (alter und neuer Text auf einer Zeile, Umbrüche als ␍␊), und\n"
                    "speichert nichts.\n"
                    "DATEI - liest die Standardeingabe; dann ist --format nötig.");
  importCmd->add_option("CODE", importOpt.Code, "Sprachcode, z. B. GER")->required();
  importCmd->add_option("DATEI", importOpt.Input, ".xlsx-, .ods-, CSV- oder PO-Datei; - für die Standardeingabe")
      ->required();
  importCmd->add_option("--format", importOpt.Format, "csv, po, pot, xlsx, ods oder xliff; sonst nach der Endung von DATEI")
      ->type_name("FORMAT");
  importCmd->add_option("--source", importOpt.Source,
                        "Vergleichssprache für die Zeilenumbrüche einzeiliger und leerer Einträge (Vorgabe: ENG)")
      ->type_name("CODE");
  importCmd->add_option("--encoding", importOpt.Encoding, "CSV: utf-8 (Vorgabe) oder windows-874, windows-1250 bis -1258")
      ->type_name("KODIERUNG");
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
  replaceCmd->footer("SUCHE wird wörtlich gesucht, mit --regex als regulärer Ausdruck (ECMAScript; in ERSATZ\n"
                     "stehen $1 … $9 für die Gruppen). \\n in SUCHE und ERSATZ ist der Zeilenumbruch des\n"
                     "Eintrags (CR LF oder LF). Gespeichert wird wie bei import: bei einem Fehler nichts, und nicht,\n"
                     "wenn ein anderes Programm die Dateien inzwischen geändert hat.\n"
                     "Beispiele:\n"
                     "  vorlix-cli replace GER --dry-run Polizei Streife     zeigen, was sich ändern würde\n"
                     "  vorlix-cli replace GER --regex '(\\d+) €' '€ $1'      Gruppen in der Ersetzung\n"
                     "  vorlix-cli replace GER --keys CAR_ -i gt GT          nur Schlüssel, die mit CAR_ beginnen");
  replaceCmd->add_option("CODE", replaceOpt.Code, "Sprachcode, z. B. GER")->required();
  replaceCmd->add_option("SUCHE", replaceOpt.Search, "Der gesuchte Text")->required();
  replaceCmd->add_option("ERSATZ", replaceOpt.Replacement, "Der neue Text (darf leer sein)")->required();
  replaceCmd->add_flag("--regex", replaceOpt.Regex, "SUCHE ist ein regulärer Ausdruck (ECMAScript)");
  replaceCmd->add_flag("-i,--ignore-case", replaceOpt.IgnoreCase, "a-z und A-Z gleich behandeln wie die Suche im Editor");
  replaceCmd->add_option("--keys", replaceOpt.Keys, "Nur Einträge, deren Schlüssel so beginnt")->type_name("ANFANG");
  replaceCmd->add_flag("--dry-run", replaceOpt.DryRun, "Zeigen, was sich ändern würde, aber nichts speichern");

  TCheckOptions checkOpt;
  auto* checkCmd = app.add_subcommand("check", "Schlüsseldatei und Sprachen auf Fehler prüfen");
  checkCmd->footer("Eine Zeile je Problem: CODE index key: was (DBG ist die Schlüsseldatei\n"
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
                   "wird vorher abgeschlossen, wie beim Laden (das alte Dateipaar kommt zurück).");
  checkCmd->add_option("CODE", checkOpt.Codes, "Nur diese Sprachen (sonst alle)");
  checkCmd->add_option("--source", checkOpt.Source,
                       "Vergleichssprache für printf-Platzhalter, CR LF und Hinweise (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("CODE");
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
  statsCmd->footer("Je Sprache: Einträge, leere, gleich der Vergleichssprache, übersetzt (nicht\n"
                   "leer und anders), Wörter, Zeichen (ohne Zeilenumbrüche) und der Anteil\n"
                   "übersetzt (übersetzt geteilt durch die Einträge, die nicht in beiden Sprachen\n"
                   "leer sind). Liest nur.");
  statsCmd->add_option("CODE", statsOpt.Codes, "Nur diese Sprachen (sonst alle)");
  statsCmd->add_option("--source", statsOpt.Source, "Vergleichssprache (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("CODE");
  statsCmd->add_option("--format", statsOpt.Format, "csv oder json für Skripte; sonst eine Tabelle")->type_name("FORMAT");

  TDiffOptions diffOpt;
  auto* diffCmd = app.add_subcommand("diff", "Geänderte Texte gegenüber einem anderen Spielordner als Patch (CSV)");
  diffCmd->footer("Der Patch enthält die Texte dieses Spiels, die sich von ORDNER unterscheiden;\n"
                  "vorlix-cli --install-dir ORDNER import CODE patch.csv macht ORDNER gleich.");
  diffCmd->add_option("CODE", diffOpt.Code, "Sprachcode, z. B. GER")->required();
  diffCmd->add_option("--against", diffOpt.Against, "Der andere Spielordner (der Ordner mit Text/)")
      ->type_name("ORDNER")
      ->required();
  diffCmd->add_option("-o,--output", diffOpt.Output, "Zieldatei statt der Standardausgabe (- für die Standardausgabe)")
      ->type_name("DATEI");
  diffCmd->add_flag("--excel", diffOpt.Excel, "CSV für Tabellenkalkulationen: mit BOM und ';' getrennt");

  for (auto* cmd : {languages, exportCmd, importCmd, replaceCmd, checkCmd, statsCmd, diffCmd}) {
    cmd->get_help_ptr()->group("Optionen");
    for (auto* opt : cmd->get_options())
      if (opt->get_positional()) opt->type_name("");
  }

  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  args = WithHelpFlags(app, std::move(args));
  if (const std::string slip = SlipText(app, args); !slip.empty()) return UsageError(slip);
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as the parser takes them
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Broken to the 80 columns of a console window.
    std::cout << Wrapped(app.help());
    return 0;
  } catch (const CLI::Success& e) {  // --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(UsageText(e, app));
  } catch (...) {
    return Fail(CurrentErrorText(), ExitFailed);
  }

  std::optional<TCodePage> givenCodePage;
  if (codePageOption) {
    givenCodePage = ParseCodePage(*codePageOption);
    if (!givenCodePage) return Fail(UnknownCodePageText(*codePageOption), ExitWrongUse);
  }
  const TCodePage codePage = ChosenCodePage(givenCodePage);

  try {
    FindGame(installDir);
    if (*languages) return CmdLanguages(std::cout);
    if (*exportCmd) return CmdExport(exportOpt, codePage, std::cout);
    if (*importCmd) return CmdImport(importOpt, codePage, std::cout);
    if (*replaceCmd) return CmdReplace(replaceOpt, codePage, std::cout);
    if (*checkCmd) return CmdCheck(checkOpt, codePage, std::cout);
    if (*statsCmd) return CmdStats(statsOpt, std::cout);
    if (*diffCmd) return CmdDiff(diffOpt, codePage, std::cout, std::cerr);
    return 2;
  } catch (const EUsageError& e) {
    return Fail(e.what(), ExitWrongUse);
  } catch (const ECliError& e) {
    return Fail(e);
  } catch (const EFileError& e) {
    const std::string place = ErrorPlace(e.Facts());
    std::string path = e.Path();
#ifdef _WIN32
    // Paths on Windows are in the system's code page like the registry's; messages are UTF-8.
    path = NameToUtf8(path);
#endif
    return Fail(ECliError(ErrorText(e.Facts()) + (place.empty() ? "" : " (" + place + ")"), 0, path));
  } catch (...) {
    // Whatever else: in German, out of memory included.
    return Fail(CurrentErrorText(), ExitFailed);
  }
}
