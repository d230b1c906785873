// import: texts from a workbook, CSV, PO or XLIFF into a language, saved.
#include "cli/arguments.h"
#include "cli/check.h"
#include "cli/clierror.h"
#include "cli/command.h"
#include "cli/console.h"
#include "cli/preview.h"
#include "commands/importing.h"
#include "textutil/pictures.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "text/filestamp.h"

#include <iostream>
#include <map>
#include <memory>

namespace vorlix::cli {

using namespace formats;

namespace {

// Holds the options as typed. EncodingOf, ImportRequest and CmdImport check them and how they fit
// together when the command runs, not while the command line is parsed.
struct TImportOptions {
  std::string Code;
  std::string Input;
  std::string Format;    // empty: from Input's extension
  std::string Encoding;  // CSV: "utf-8" (default), "windows-NNNN", "iso-8859-N", "koi8-r", "koi8-u"
  std::string Source;    // the reference language for the line-break rule; empty: ENG when the game has it
  bool DryRun = false;   // show what would change, write nothing
  bool Theirs = false;   // conflicts: the file's text wins
  bool Ours = false;     // conflicts: the game's text stays
  std::string Language;  // confirms the language the file says it holds
  bool Strict = false;   // a problem or hint of check in a changed entry refuses the import
  bool Force = false;    // placeholders that differ from the reference's do not refuse the import
  bool IgnoreStart = false;  // every text of the file as given, as from a file without the record of its start
  bool OnlyTranslated = false;  // XLIFF: pass over units whose state says they are not done
};

// Turns the name given with --encoding into an encoding, where no value stands for the UTF-8
// default. "CP1250", "windows-1250" and "1250" go to ParseCodePage, "iso-8859-2" directly to
// FindFileEncoding. A name the first lookup does not know still gets the second one before it is
// refused, and the error quotes it as typed.
TCsvEncoding EncodingOf(const std::string& name) {
  const std::string lower = LowerAscii(name);
  if (lower.empty() || lower == "utf-8" || lower == "utf8") return std::nullopt;
  // The Windows code pages by name or, as --codepage takes them, by number alone.
  if (lower.starts_with("windows-") || lower.starts_with("cp") || lower.find_first_not_of("0123456789") == std::string::npos)
    if (const auto cp = ParseCodePage(lower)) return cp;
  if (const auto encoding = TCodePage::FindFileEncoding(lower)) return encoding;
  throw EUsageError(TUsageErrorKind::UnknownEncoding, name);
}

// Lists each conflict with the text at export, the one now in the game and the one in the file. It
// decides nothing: CmdImport calls it only when conflicts refuse the import, and raises the error
// later.
void PrintConflicts(const TTextTable& table, const std::vector<TConflict>& conflicts, const TCodePage& codePage,
                    std::ostream& out) {
  // Conflicts name entries by index, while table.Texts is ordered by slot. FileOrder translates
  // between them, and using c.Index directly on Texts could show another entry's key.
  const std::vector<int> slotOf = table.FileOrder();
  out << "Konflikte, in der Datei und im Spiel geändert (" << conflicts.size() << "):\n";
  for (const auto& c : conflicts) {
    const TText& t = table.Texts[slotOf[c.Index]];
    out << "  " << c.Index;
    if (!t.Key.empty()) out << ' ' << codePage.ToUtf8(t.Key);
    // A line of 0 means that no place in the file is known, so none is printed.
    if (c.Line > 0) out << " (Zeile " << c.Line << ')';
    const auto [game, file] = OneLineChange(c.Game, c.File, PreviewChars, codePage);
    out << ": beim Export " << c.Start << ", im Spiel jetzt \"" << game << "\", in der Datei \"" << file << "\"\n";
  }
}

// Prints nothing when there is neither a problem nor a hint. Problems come first, in the form
// language, index, key and text, and the hints follow under PrintHints.
void PrintChecks(const std::string& code, const TTextTable& table, const TChangedChecks& checks,
                 const TCodePage& codePage, std::ostream& out) {
  if (checks.Count() == 0) return;
  const std::vector<int> slotOf = table.FileOrder();
  out << "Prüfung der geänderten Einträge (wie check):\n";
  for (const auto& p : checks.Problems) {
    const std::string& key = table.Texts[slotOf[p.Index]].Key;
    out << NameToUtf8(code) << ' ' << p.Index << (key.empty() ? "" : " " + codePage.ToUtf8(key)) << ": " << p.Text
        << '\n';
  }
  // PrintHints takes a list of languages, so the one imported language is wrapped as a list with a
  // single element.
  if (checks.Hints.Count() > 0)
    PrintHints({{code, checks.Hints, checks.Texts}}, checks.ReferenceCode, checks.ReferenceTexts, checks.Keys,
               DefaultMaxLengthRatio, codePage, out);
}

// The changed texts that only lost letters to "?", said before anything is saved.
void PrintQuestionMarks(const TTextTable& table, const TImport& import, const TCodePage& codePage, std::ostream& out) {
  if (import.QuestionMarks.empty()) return;
  const std::vector<int> slotOf = table.FileOrder();
  // The table already holds the new texts, so the old ones have to come from Applied.Replaced. The
  // map stores pointers into `import`, without copying texts, and is valid only while `import`
  // lives.
  std::map<int, const std::string*> old;
  for (const auto& r : import.Applied.Replaced) old[r.Index] = &r.Old;
  const auto n = import.QuestionMarks.size();
  out << "Warnung: " << n << (n == 1 ? " Text unterscheidet" : " Texte unterscheiden")
      << " sich vom Spiel nur durch „?“, wo das Spiel einen Buchstaben hat. Wurde die Datei in einer Codepage "
         "ohne diese Buchstaben gespeichert?\n";
  for (const int i : import.QuestionMarks) {
    const TText& t = table.Texts[slotOf[i]];
    out << "  " << i;
    if (!t.Key.empty()) out << ' ' << codePage.ToUtf8(t.Key);
    // Relies on every index in QuestionMarks also being in Applied.Replaced, because old[i] would
    // otherwise insert a null pointer that is then dereferenced.
    const auto [before, after] = OneLineChange(*old[i], t.Text, PreviewChars, codePage);
    out << ": \"" << before << "\" → \"" << after << "\"\n";
  }
}

// `recorded`: the file records the start of its texts.
void PrintRecordSummary(const TApplied& applied, TConflictRule rule, bool recorded, std::ostream& out) {
  // With --ignore-start or a file from another language, every text is taken as given, so remarks
  // about recorded starts would be beside the point.
  if (!recorded) return;
  // Separates a file with no starts at all from one where some are missing. With 0 recorded and 40
  // without, the general notice appears; with 38 recorded and 2 without, only the 2 are counted.
  // If every entry has a start, neither line is printed.
  if (applied.Recorded == 0 && applied.WithoutStart > 0)
    out << "Die Datei nennt nicht, von welchem Text ihre Einträge ausgingen (Spalte start, Kommentar vorlix-start): "
           "jeder Text wird übernommen wie bisher.\n";
  else if (applied.WithoutStart > 0)
    out << "Ohne Ausgangstext: " << applied.WithoutStart
        << (applied.WithoutStart == 1 ? " Eintrag, übernommen wie bisher.\n" : " Einträge, übernommen wie bisher.\n");
  // Kept entries are no conflicts: only the game's side moved on since the export, so its text
  // stays without any option being needed.
  if (applied.Kept > 0)
    out << "In der Datei nicht geändert, im Spiel inzwischen schon: " << applied.Kept
        << (applied.Kept == 1 ? " Eintrag behält" : " Einträge behalten") << " den Text des Spiels.\n";
  // Under Refuse, CmdImport raises its error before the summary. The test also keeps the choice
  // below to two rules, since it words anything that is not Theirs as --ours.
  if (!applied.Conflicts.empty() && rule != TConflictRule::Refuse)
    out << "Konflikte: " << applied.Conflicts.size()
        << (rule == TConflictRule::Theirs ? ", mit --theirs gilt der Text der Datei.\n"
                                          : ", mit --ours bleibt der Text des Spiels.\n");
}

// The import the options ask for; raises EUsageError for options that do not fit together.
TImportRequest ImportRequest(const TGame& game, const TImportOptions& opt, const TCodePage& codePage, TFormat format) {
  // Runs before the input is read, so options that do not fit cost no reading and change nothing.
  // EncodingOf comes first, so an unknown encoding name is reported as such even for a format that
  // takes no encoding.
  TImportRequest request(codePage);
  request.Encoding = EncodingOf(opt.Encoding);
  // Tests the option as typed and not request.Encoding, which has no value both for a missing
  // option and for "utf-8". An explicit --encoding utf-8 is therefore refused for a format without
  // encodings too.
  if (!InfoOf(format).TakesEncoding && !opt.Encoding.empty())
    throw EUsageError(TUsageErrorKind::EncodingOnlyForCsv);
  request.InstallDir = game.Dir;
  request.Code = CodeArg(opt.Code);
  if (!opt.Source.empty()) request.SourceCode = CodeArg(opt.Source);
  if (!opt.Language.empty()) request.ConfirmedLanguage = CodeArg(opt.Language);
  request.InputName = opt.Input == StandardStream ? std::string(StandardInputName) : opt.Input;
  if (opt.Input != StandardStream) request.FileName = opt.Input;
  request.Format = format;
  if (opt.OnlyTranslated && !InfoOf(format).TakesOnlyTranslated)
    throw EUsageError(TUsageErrorKind::OnlyTranslatedOnlyForXliff);
  request.OnlyTranslated = opt.OnlyTranslated;
  request.IgnoreStart = opt.IgnoreStart;
  // The order of the two tests does not matter, because CmdImport has already refused both flags
  // together. With neither flag a conflict refuses the import.
  request.Conflicts = opt.Theirs ? TConflictRule::Theirs : opt.Ours ? TConflictRule::Ours : TConflictRule::Refuse;
  return request;
}

// What was changed and what was passed over, after the import was saved (or would have been).
void PrintImportSummary(const TImportOptions& opt, TFormat format, const TImport& import, TConflictRule rule,
                        std::ostream& out) {
  // A dry run prints the same lines, where the counts are what would have changed; the last line
  // then says that nothing was saved.
  const TApplied& applied = import.Applied;
  out << applied.Changed << (applied.Changed == 1 ? " Text geändert." : " Texte geändert.") << '\n';
  if (applied.BreaksRestored)
    out << "Zeilenumbrüche als CR LF wiederhergestellt: " << applied.BreaksRestored
        << (applied.BreaksRestored == 1 ? " Text.\n" : " Texte.\n");
  // Only counts above zero are worth a line, but if either one is, both are named: 3 untranslated
  // and 0 fuzzy prints both numbers.
  if (InfoOf(format).Gettext && (import.Untranslated || import.Fuzzy))
    out << "Übergangen: " << import.Untranslated << " ohne Übersetzung, " << import.Fuzzy << " unsicher (fuzzy).\n";
  if (format == TFormat::Xliff && (import.Untranslated || import.NotDone))
    out << "Übergangen: " << import.Untranslated << " ohne Übersetzung"
        << (opt.OnlyTranslated ? ", " + std::to_string(import.NotDone) + " nicht fertig (state)" : std::string())
        << ".\n";
  if (import.OtherLanguage)
    out << "Die Datei ist aus einer anderen Sprache (--language): jeder ihrer Texte wird übernommen.\n";
  // `recorded` is derived from the same two conditions under which starts do not count, not from
  // whether the file happens to contain any.
  PrintRecordSummary(applied, rule, !opt.IgnoreStart && !import.OtherLanguage, out);
  if (opt.DryRun) out << "Probelauf: nichts gespeichert.\n";
}

// Checks the options, reads and applies the file in memory, prints the findings, then refuses or
// saves. Each refusal stands before SaveImport, so an import that fails one of them leaves the
// game's files untouched.
int CmdImport(const TGame& game, const TImportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  // "-" has no extension to take the format from, so it must be named. Testing this first gives
  // the user that reason and not one about a format.
  if (opt.Input == StandardStream && opt.Format.empty())
    throw EUsageError(TUsageErrorKind::StandardInputNeedsFormat);
  if (opt.Theirs && opt.Ours) throw EUsageError(TUsageErrorKind::TheirsAndOurs);
  const TFormat format = FormatOf(opt.Format, opt.Input);
  const TImportRequest request = ImportRequest(game, opt, codePage, format);
  // The bytes are supplied through a callback, so ReadImport decides when the input is read. Only
  // CSV from standard input without --encoding goes through StandardInputCsv; a named encoding
  // leaves the bytes as they came.
  const TImport import = ReadImport(request, [&] {
    std::string bytes = ReadInputFile(opt.Input);
    // CSV through a pipe on Windows may come in the console's code page, as export writes it there.
    if (opt.Input == StandardStream && format == TFormat::Csv && opt.Encoding.empty())
      return StandardInputCsv(std::move(bytes));
    return bytes;
  });
  const TApplied& applied = import.Applied;
  // A dry run does not reach SaveImport, so RefuseIfChanged is called here. It stands before the
  // preview, so that if it raises, no preview has been printed.
  if (opt.DryRun) {
    RefuseIfChanged(import.Loaded);
    PrintPreview(*import.Table, applied, codePage, out);
  }
  // Decided here but raised only further down, so that conflicts, checks and question marks are
  // all shown in one run and can be corrected together. With --theirs or --ours it is false, and
  // the conflicts appear only in the summary.
  const bool conflicted = !applied.Conflicts.empty() && request.Conflicts == TConflictRule::Refuse;
  if (conflicted) PrintConflicts(*import.Table, applied.Conflicts, codePage, out);
  PrintChecks(request.Code, *import.Table, import.Checks, codePage, out);
  PrintQuestionMarks(*import.Table, import, codePage, out);
  // From here on the refusals follow in a fixed order, and only the first that applies is raised:
  // conflicts, placeholders, then --strict. A dry run passes through them as well and so ends in
  // the same error as the real import would. The number of conflicts goes along as the value, for
  // example 3.
  if (conflicted) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::Conflicts, 0, request.InputName);
    f.Value = static_cast<std::int64_t>(applied.Conflicts.size());
    throw ECliError(std::move(f));
  }
  // --force lifts this refusal alone. Conflicts are still refused before it, and --strict can
  // still refuse after it. The reference language is named because the placeholders are compared
  // with its texts.
  if (!opt.Force && !import.PlaceholdersChanged.empty()) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::PlaceholdersDiffer, 0, request.InputName);
    f.Value = static_cast<std::int64_t>(import.PlaceholdersChanged.size());
    f.Name = NameToUtf8(import.Checks.ReferenceCode);
    throw ECliError(std::move(f));
  }
  // Count is the same number by which PrintChecks decides whether to print, so a refusal here has
  // had its findings listed above.
  if (opt.Strict && import.Checks.Count() > 0) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::StrictProblems, 0, request.InputName);
    f.Value = import.Checks.Count();
    throw ECliError(std::move(f));
  }
  // Nothing changed, nothing written: the game's files stay byte for byte.
  if (!opt.DryRun && applied.Changed > 0) SaveImport(import);
  // Printed after saving, so if SaveImport raises, no line claims that texts were changed.
  PrintImportSummary(opt, format, import, request.Conflicts, out);
  return ExitDone;
}

}  // namespace

TCommand AddImport(CLI::App& app) {
  // Shared with the handler, because CLI11 keeps references to these fields and fills them only
  // after AddImport has returned.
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
                    "DATEI - liest die Standardeingabe; dann ist --format nötig. CSV aus einer\n"
                    "Pipe der Konsole liest import unter Windows in der Codepage der Konsole\n"
                    "(ohne BOM und --encoding; gültiges UTF-8 als UTF-8).");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. GER")->required();
  cmd->add_option("DATEI", opt->Input, ".xlsx-, .ods-, CSV-, PO- oder XLIFF-Datei; - für die Standardeingabe")
      ->required();
  cmd->add_option("--format", opt->Format, "csv, po, pot, xlsx, ods oder xliff; sonst nach der Endung von DATEI")
      ->type_name("FORMAT");
  cmd->add_option("--source", opt->Source,
                        "Vergleichssprache für die Zeilenumbrüche einzeiliger und leerer Einträge (Vorgabe: ENG)")
      ->type_name("CODE");
  // Taken as free text; EncodingOf judges the name when the command runs, so the list in this help
  // has to be kept in step with what it accepts.
  cmd->add_option("--encoding", opt->Encoding,
                  "CSV: utf-8 (Vorgabe; UTF-16 nach seiner Kennung), windows-874, windows-1250 bis -1258 "
                  "(auch 1250 usw.), iso-8859-1 bis -16, koi8-r, koi8-u")
      ->type_name("KODIERUNG");
  cmd->add_flag("--only-translated", opt->OnlyTranslated,
                      "XLIFF: Einheiten übergehen, deren state nicht fertig sagt (etwa needs-translation)");
  cmd->add_flag("--dry-run", opt->DryRun,
                      "Alles prüfen und zeigen, was sich ändern würde, aber nichts speichern");
  // --theirs and --ours are declared independently of each other. CmdImport refuses the pair with
  // its own usage error.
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
  // The options are read through the pointer only when the command runs, after parsing. All output
  // goes to standard output, since import has no data of its own to send there.
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdImport(game, *opt, codePage, std::cout); }};
}

}  // namespace vorlix::cli
