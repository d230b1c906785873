/*
 * Turns the options of languages, export, import and diff into requests, runs them and prints the
 * outcome in German. Arguments are checked and converted first: game folder, language codes,
 * format, encoding, output path. Wrong usage raises EUsageError and a failure of the work itself
 * ECliError, so a command function that returns has succeeded and gives ExitDone. Import takes the
 * longest path: the request is built, ReadImport yields a table that already holds the new texts,
 * the print functions report on that table, and the import is saved once no reason to refuse it is
 * left.
 */
#include "cli/commands.h"

#include "cli/check.h"
#include "cli/clierror.h"
#include "commands/diffing.h"
#include "commands/exporting.h"
#include "commands/gamelanguages.h"
#include "commands/importing.h"
#include "exchange/inputfile.h"
#include "textutil/pictures.h"
#include "exchange/tablecsv.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "install/paths.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "text/writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>


namespace vorlix::cli {

using namespace formats;

// Raises when no game is found and when the folder found is unusable. The option is named in the
// second message only if the user gave the folder; for one found without it the name stays empty.
TGame FindCheckedGame(const std::optional<std::string>& installDir) {
  auto game = vorlix::FindGame(installDir);
  if (!game) throw ECliError(FormatFacts(TFormatErrorKind::GameNotFound));
  CheckGameFolder(game->Dir, installDir ? "--install-dir" : "");
  return std::move(*game);
}

// Returns quietly for a usable folder and raises ECliError otherwise. `dir` is in the system's
// name bytes and is turned into UTF-8 for the message; `option` is the option that gave the
// folder, or empty.
void CheckGameFolder(const std::string& dir, const std::string& option) {
  const auto fault = GameFolderFault(dir);
  if (!fault) return;
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::GameFolderMissing);
  f.Name = NameToUtf8(dir);
  f.Other = option;
  switch (*fault) {
    // GameFolderMissing, set above, already fits; the other cases replace the kind and add what
    // their message needs.
    case TGameFolderFault::Missing: break;
    case TGameFolderFault::TextFolderGiven: f.Kind = TFormatErrorKind::TextFolderGiven; break;
    case TGameFolderFault::KeysFileMissing:
      f.Kind = TFormatErrorKind::KeysFileMissing;
#ifdef _WIN32
      f.Detail = "Text\\text.dbg";
#else
      f.Detail = "Text/text.dbg";
#endif
      break;
    case TGameFolderFault::TooLong:
      f.Kind = TFormatErrorKind::GameFolderTooLong;
#ifdef _WIN32
      f.Limit = static_cast<std::int64_t>(LongestPath);
#endif
      break;
  }
  throw ECliError(std::move(f));
}

// A number as users type it, with a decimal point or comma and a plus sign.
std::string PositiveNumberArg(const std::string& option, const std::string& typed) {
  // Changes a copy, so the error below can still quote what was typed. "1.234,5" becomes
  // "1.234.5", where parsing stops at the second point, so a number with thousands separators is
  // refused rather than misread.
  std::string number = typed;
  std::replace(number.begin(), number.end(), ',', '.');
  double value = 0;
  // std::from_chars takes no leading plus, so parsing starts behind it. For "+1,5" it reads "1.5",
  // while the text returned is "+1.5", plus sign included.
  const char* begin = number.data() + (number.starts_with('+') ? 1 : 0);
  const char* end = number.data() + number.size();
  const auto [at, error] = std::from_chars(begin, end, value);
  // from_chars accepts a valid beginning, so `at != end` is what refuses "2x". It also reads "inf"
  // and "nan", hence the test for a finite value.
  if (error != std::errc() || at != end || !std::isfinite(value) || value <= 0)
    throw EUsageError({.Kind = TUsageErrorKind::NotAPositiveNumber, .Value = typed, .Name = option});
  return number;
}

namespace {
// File names arrive in UTF-8; on Windows a plain char path would be read in
// the ANSI code page instead.
std::filesystem::path Utf8Path(const std::string& path) { return std::u8string(path.begin(), path.end()); }
}  // namespace

// Converts the UTF-8 path as typed into the form the file layer opens. On Windows a path with
// characters the code page lacks raises an error that names that code page; elsewhere the bytes
// pass unchanged.
std::string OutputPath(const std::string& path) {
#ifdef _WIN32
  // The file layer names files in the system's code page, as the game's own.
  const auto bytes = Utf8ToName(path);
  if (!bytes) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::FileNameNotAName, 0, path);
    f.Other = NameCodePage().Name();
    throw ECliError(std::move(f));
  }
  return *bytes;
#else
  return path;
#endif
}

std::string ReadInputFile(const std::string& path) {
  if (path == StandardStream) return ReadStandardInput(StandardInputName);
  // The namespace has to be spelled out: without it the name finds this one-argument function,
  // which hides the one of formats.
  return formats::ReadInputFile(Utf8Path(path), path);
}

namespace {

// The console as Windows names it: what is written there is what `-` writes.
bool NamesTheConsole(std::string name) {
#ifdef _WIN32
  // "con:" loses its colon and is then raised to "CON". The parameter is a copy, so the caller's
  // path keeps its spelling.
  if (name.ends_with(':')) name.pop_back();
  // Raises ASCII letters only, so the result does not depend on the locale.
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name == "CON" || name == "CONOUT$";
#else
  (void)name;
  return false;
#endif
}

}  // namespace

// Exactly one half of the result is set: the stream with an empty path, or a path with a null
// stream. An option left out, the standard stream and the console all lead to `out`.
TDestination DestinationOf(const std::string& path, std::ostream& out) {
  if (path.empty() || path == StandardStream || NamesTheConsole(path)) return {"", &out};
  TDestination to{OutputPath(path), nullptr};
  // Checked here, before anything is written, so a hopeless destination is refused at once. It
  // gets both the converted path and the one typed.
  RefuseImpossibleOutput(to.Path, path);
  return to;
}

// Each code is printed as soon as its files are settled, so if one of them raises, the codes
// before it are already out.
int CmdLanguages(const TGame& game, std::ostream& out) {
  for (const auto& code : ListLanguages(game.Dir)) {
    // As every command: a save a kill cut short is settled first.
    FinishInterruptedLanguageSave(ResolveLanguageFiles(game.Dir, code));
    // Codes are held in the system's name bytes, as CodeArg also returns them, and go back to
    // UTF-8 for printing.
    out << NameToUtf8(code) << '\n';
  }
  return ExitDone;
}

// An empty code counts as a wrong one. Callers with an optional language therefore test for an
// empty option before they call this.
std::string CodeArg(const std::string& code) {
  auto bytes = Utf8ToName(code);
  if (!bytes || bytes->empty()) throw EUsageError(TUsageErrorKind::BadLanguageCode, code);
  return *bytes;
}

// The option wins over the file's ending. With neither, as for an export to standard output, the
// format is CSV; an unknown name or ending raises EUsageError.
TFormat FormatOf(const std::string& formatOption, const std::string& fileName) {
  // "CSV" as well as "csv", as for the file's ending.
  if (!formatOption.empty()) {
    if (const auto* format = FormatNamed(formatOption)) return format->Format;
    throw EUsageError(TUsageErrorKind::UnknownFormat, formatOption);
  }
  const auto dot = fileName.find_last_of('.');
  const auto slash = fileName.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: in "out.d/texts" the dot is at 3 and the
  // slash at 5, so the file has no ending and is CSV.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TFormat::Csv;
  if (const auto* format = FormatNamed(fileName.substr(dot + 1))) return format->Format;
  // An .xls or .txt would get CSV under a name that promises something else.
  throw EUsageError(TUsageErrorKind::UnknownExtension, fileName.substr(dot + 1));
}

// Codes given by the user keep their order and any repeats. Only the list of the game's languages
// is cleared of doubles.
std::vector<std::string> CodesOrAll(const TGame& game, const std::vector<std::string>& given) {
  std::vector<std::string> codes;
  for (const auto& c : given) codes.push_back(CodeArg(c));
  if (codes.empty()) {
    std::set<std::string> seen;
    // Codes that differ only in the case of ASCII letters count as one language: of "DE" and "de"
    // the first listed stays, in its own spelling.
    for (const auto& c : ListLanguages(game.Dir))
      if (seen.insert(UpperAscii(c)).second) codes.push_back(c);
  }
  return codes;
}

std::string ReferenceCode(const TGame& game, const std::string& source) {
  return source.empty() ? DefaultReferenceCode(game.Dir) : CodeArg(source);
}

namespace {

// The languages --context names, "CODE,CODE"; "all" is every other language of the game.
void TakeContext(const std::string& spec, TExportRequest& request) {
  if (spec.empty()) return;
  if (spec == "all") {
    request.ContextAll = true;
    return;
  }
  std::size_t start = 0;
  // `<=` lets a trailing comma be noticed. For "EN," the second round starts at 3, the length of
  // the text, gets an empty item and raises; with `<` the comma would pass silently.
  while (start <= spec.size()) {
    const auto comma = spec.find(',', start);
    const std::string item = spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.empty()) throw EUsageError(TUsageErrorKind::EmptyContextItem);
    request.Context.push_back(CodeArg(item));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// Refuses what the format cannot do, as the table of formats says; returns
// the format the export takes.
TFormat ExportFormat(const TExportOptions& opt) {
  // With no --format and no --output this gives CSV, so the checks below then apply the rules of
  // CSV.
  const TFormat format = FormatOf(opt.Format, opt.Output);
  const TFormatInfo& info = InfoOf(format);
  using K = TUsageErrorKind;
  if (!info.Exports) throw EUsageError(K::OdsOnlyRead);
  if (opt.Sorted && !info.TakesSorted) throw EUsageError(format == TFormat::Xliff ? K::SortedNotForXliff : K::SortedNotForPo);
  if (opt.Excel && !info.TakesExcel) throw EUsageError(K::ExcelOnlyForCsv);
  if (!opt.Source.empty() && !info.TakesSource)
    throw EUsageError(format == TFormat::Pot ? K::SourceNotForPot : K::SourceOnlyForPoAndXlsx);
  if (!info.ToStream && opt.Output.empty()) throw EUsageError(K::XlsxNeedsOutput);
  return format;
}

}  // namespace

int CmdExport(const TGame& game, const TExportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  TExportRequest request(codePage);
  // Comes first, so options that do not suit the format are refused before any code is converted
  // or the destination looked at.
  request.Format = ExportFormat(opt);
  request.InstallDir = game.Dir;
  request.Code = CodeArg(opt.Code);
  if (!opt.Source.empty()) request.SourceCode = CodeArg(opt.Source);
  request.Sorted = opt.Sorted;
  request.Excel = opt.Excel;
  TakeContext(opt.Context, request);
  request.Untranslated = opt.Untranslated;
  // The destination is worked out as an argument, so an impossible output raises before Export
  // starts.
  Export(request, DestinationOf(opt.Output, out));
  return ExitDone;
}

namespace {

// No value stands for UTF-8, which is also what an empty option means. Other names are compared in
// lower case.
TCsvEncoding EncodingOf(const std::string& name) {
  const std::string lower = LowerAscii(name);
  // The empty name must leave here: it has no character that is not a digit, so the test for a
  // bare number below would take it for one.
  if (lower.empty() || lower == "utf-8" || lower == "utf8") return std::nullopt;
  // The Windows code pages by name or, as --codepage takes them, by number alone.
  if (lower.starts_with("windows-") || lower.starts_with("cp") || lower.find_first_not_of("0123456789") == std::string::npos)
    if (const auto cp = ParseCodePage(lower)) return cp;
  // Also reached by names that look like a code page but that ParseCodePage did not take.
  if (const auto encoding = TCodePage::FindFileEncoding(lower)) return encoding;
  throw EUsageError(TUsageErrorKind::UnknownEncoding, name);
}

}  // namespace

namespace {

// What the dry run shows of a text: one line, breaks visible.
constexpr std::size_t PreviewChars = 40;

}  // namespace

void PrintPreview(const TTextTable& table, const TApplied& applied, const TCodePage& codePage, std::ostream& out) {
  // r.Index counts entries in file order while table.Texts is ordered by slot; slotOf leads from
  // one to the other. Indexing Texts with r.Index directly would show the wrong entries.
  const std::vector<int> slotOf = table.FileOrder();
  for (const auto& r : applied.Replaced) {
    const TText& t = table.Texts[slotOf[r.Index]];
    out << r.Index;
    if (!t.Key.empty()) out << ' ' << codePage.ToUtf8(t.Key);
    // The table already holds the imported text, so the former one has to come from the record of
    // the replacement.
    const auto [before, after] = OneLineChange(r.Old, t.Text, PreviewChars, codePage);
    out << ": \"" << before << "\" → \"" << after << "\"\n";
  }
}

namespace {

void PrintConflicts(const TTextTable& table, const std::vector<TConflict>& conflicts, const TCodePage& codePage,
                    std::ostream& out) {
  const std::vector<int> slotOf = table.FileOrder();
  out << "Konflikte, in der Datei und im Spiel geändert (" << conflicts.size() << "):\n";
  for (const auto& c : conflicts) {
    const TText& t = table.Texts[slotOf[c.Index]];
    out << "  " << c.Index;
    if (!t.Key.empty()) out << ' ' << codePage.ToUtf8(t.Key);
    if (c.Line > 0) out << " (Zeile " << c.Line << ')';
    // Both sides come from the conflict record, not from the table, which serves only for the key
    // here.
    const auto [game, file] = OneLineChange(c.Game, c.File, PreviewChars, codePage);
    out << ": beim Export " << c.Start << ", im Spiel jetzt \"" << game << "\", in der Datei \"" << file << "\"\n";
  }
}

void PrintChecks(const std::string& code, const TTextTable& table, const TChangedChecks& checks,
                 const TCodePage& codePage, std::ostream& out) {
  // Without this the heading would stand above nothing.
  if (checks.Count() == 0) return;
  const std::vector<int> slotOf = table.FileOrder();
  out << "Prüfung der geänderten Einträge (wie check):\n";
  for (const auto& p : checks.Problems) {
    const std::string& key = table.Texts[slotOf[p.Index]].Key;
    out << NameToUtf8(code) << ' ' << p.Index << (key.empty() ? "" : " " + codePage.ToUtf8(key)) << ": " << p.Text
        << '\n';
  }
  // PrintHints takes a list of languages; an import concerns one, so the list has a single
  // element.
  if (checks.Hints.Count() > 0)
    PrintHints({{code, checks.Hints, checks.Texts}}, checks.ReferenceCode, checks.ReferenceTexts, checks.Keys,
               DefaultMaxLengthRatio, codePage, out);
}

// The changed texts that only lost letters to "?", said before anything is saved.
void PrintQuestionMarks(const TTextTable& table, const TImport& import, const TCodePage& codePage, std::ostream& out) {
  if (import.QuestionMarks.empty()) return;
  const std::vector<int> slotOf = table.FileOrder();
  // Holds pointers into import.Applied.Replaced, which outlives this function, so the old texts
  // are not copied.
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
    // Relies on each index in QuestionMarks also being among the replaced entries; for another one
    // the map would hand back a null pointer.
    const auto [before, after] = OneLineChange(*old[i], t.Text, PreviewChars, codePage);
    out << ": \"" << before << "\" → \"" << after << "\"\n";
  }
}

// `recorded`: the file records the start of its texts.
void PrintRecordSummary(const TApplied& applied, TConflictRule rule, bool recorded, std::ostream& out) {
  if (!recorded) return;
  // Tells a file without any recorded start from one with gaps. Recorded 0 and WithoutStart 12
  // gives the general sentence; Recorded 10 and WithoutStart 2 gives the count of 2.
  if (applied.Recorded == 0 && applied.WithoutStart > 0)
    out << "Die Datei nennt nicht, von welchem Text ihre Einträge ausgingen (Spalte start, Kommentar vorlix-start): "
           "jeder Text wird übernommen wie bisher.\n";
  else if (applied.WithoutStart > 0)
    out << "Ohne Ausgangstext: " << applied.WithoutStart
        << (applied.WithoutStart == 1 ? " Eintrag, übernommen wie bisher.\n" : " Einträge, übernommen wie bisher.\n");
  if (applied.Kept > 0)
    out << "In der Datei nicht geändert, im Spiel inzwischen schon: " << applied.Kept
        << (applied.Kept == 1 ? " Eintrag behält" : " Einträge behalten") << " den Text des Spiels.\n";
  // Under Refuse, CmdImport has listed the conflicts and raised before it gets to the summary.
  if (!applied.Conflicts.empty() && rule != TConflictRule::Refuse)
    out << "Konflikte: " << applied.Conflicts.size()
        << (rule == TConflictRule::Theirs ? ", mit --theirs gilt der Text der Datei.\n"
                                          : ", mit --ours bleibt der Text des Spiels.\n");
}

}  // namespace

namespace {

// The import the options ask for; raises EUsageError for options that do not fit together.
TImportRequest ImportRequest(const TGame& game, const TImportOptions& opt, const TCodePage& codePage, TFormat format) {
  TImportRequest request(codePage);
  request.Encoding = EncodingOf(opt.Encoding);
  // Tests the option as typed, not the parsed encoding: "utf-8" parses to the same empty value as
  // no option, yet it too is refused for a format that takes no encoding.
  if (!InfoOf(format).TakesEncoding && !opt.Encoding.empty())
    throw EUsageError(TUsageErrorKind::EncodingOnlyForCsv);
  request.InstallDir = game.Dir;
  request.Code = CodeArg(opt.Code);
  if (!opt.Source.empty()) request.SourceCode = CodeArg(opt.Source);
  if (!opt.Language.empty()) request.ConfirmedLanguage = CodeArg(opt.Language);
  // InputName is always filled, since the error messages use it; FileName is set only when there
  // is a real file.
  request.InputName = opt.Input == StandardStream ? std::string(StandardInputName) : opt.Input;
  if (opt.Input != StandardStream) request.FileName = opt.Input;
  request.Format = format;
  if (opt.OnlyTranslated && !InfoOf(format).TakesOnlyTranslated)
    throw EUsageError(TUsageErrorKind::OnlyTranslatedOnlyForXliff);
  request.OnlyTranslated = opt.OnlyTranslated;
  request.IgnoreStart = opt.IgnoreStart;
  // Theirs would win if both were set, but CmdImport refuses that pair beforehand. With neither,
  // conflicts stop the import.
  request.Conflicts = opt.Theirs ? TConflictRule::Theirs : opt.Ours ? TConflictRule::Ours : TConflictRule::Refuse;
  return request;
}

// What was changed and what was passed over, after the import was saved (or would have been).
void PrintImportSummary(const TImportOptions& opt, TFormat format, const TImport& import, TConflictRule rule,
                        std::ostream& out) {
  const TApplied& applied = import.Applied;
  out << applied.Changed << (applied.Changed == 1 ? " Text geändert." : " Texte geändert.") << '\n';
  if (applied.BreaksRestored)
    out << "Zeilenumbrüche als CR LF wiederhergestellt: " << applied.BreaksRestored
        << (applied.BreaksRestored == 1 ? " Text.\n" : " Texte.\n");
  if (InfoOf(format).Gettext && (import.Untranslated || import.Fuzzy))
    out << "Übergangen: " << import.Untranslated << " ohne Übersetzung, " << import.Fuzzy << " unsicher (fuzzy).\n";
  // The count of unfinished entries appears only with OnlyTranslated, the option that passes them
  // over.
  if (format == TFormat::Xliff && (import.Untranslated || import.NotDone))
    out << "Übergangen: " << import.Untranslated << " ohne Übersetzung"
        << (opt.OnlyTranslated ? ", " + std::to_string(import.NotDone) + " nicht fertig (state)" : std::string())
        << ".\n";
  if (import.OtherLanguage)
    out << "Die Datei ist aus einer anderen Sprache (--language): jeder ihrer Texte wird übernommen.\n";
  // Recorded starts are reported only if they were used: not when the user ignores them, nor for a
  // file from another language.
  PrintRecordSummary(applied, rule, !opt.IgnoreStart && !import.OtherLanguage, out);
  if (opt.DryRun) out << "Probelauf: nichts gespeichert.\n";
}

}  // namespace

// All findings are printed before the first refusal is raised, so the user sees conflicts, checks
// and question marks in one run. The refusals then follow in a fixed order: conflicts,
// placeholders, strict. They hold for a dry run as well.
int CmdImport(const TGame& game, const TImportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  // Standard input has no ending to go by; without this test FormatOf would quietly settle on CSV.
  if (opt.Input == StandardStream && opt.Format.empty())
    throw EUsageError(TUsageErrorKind::StandardInputNeedsFormat);
  if (opt.Theirs && opt.Ours) throw EUsageError(TUsageErrorKind::TheirsAndOurs);
  const TFormat format = FormatOf(opt.Format, opt.Input);
  const TImportRequest request = ImportRequest(game, opt, codePage, format);
  // The input is handed over as a function, so ReadImport decides when it is read.
  const TImport import = ReadImport(request, [&] { return ReadInputFile(opt.Input); });
  const TApplied& applied = import.Applied;
  if (opt.DryRun) {
    // A dry run never gets to SaveImport, so the loaded files are checked here, ahead of the
    // preview.
    RefuseIfChanged(import.Loaded);
    PrintPreview(*import.Table, applied, codePage, out);
  }
  const bool conflicted = !applied.Conflicts.empty() && request.Conflicts == TConflictRule::Refuse;
  if (conflicted) PrintConflicts(*import.Table, applied.Conflicts, codePage, out);
  PrintChecks(request.Code, *import.Table, import.Checks, codePage, out);
  PrintQuestionMarks(*import.Table, import, codePage, out);
  if (conflicted) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::Conflicts, 0, request.InputName);
    f.Value = static_cast<std::int64_t>(applied.Conflicts.size());
    throw ECliError(std::move(f));
  }
  // Force lifts this refusal alone; conflicts and Strict still stop the import.
  if (!opt.Force && !import.PlaceholdersChanged.empty()) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::PlaceholdersDiffer, 0, request.InputName);
    f.Value = static_cast<std::int64_t>(import.PlaceholdersChanged.size());
    f.Name = NameToUtf8(import.Checks.ReferenceCode);
    throw ECliError(std::move(f));
  }
  if (opt.Strict && import.Checks.Count() > 0) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::StrictProblems, 0, request.InputName);
    f.Value = import.Checks.Count();
    throw ECliError(std::move(f));
  }
  // Nothing changed, nothing written: the game's files stay byte for byte.
  if (!opt.DryRun && applied.Changed > 0) SaveImport(import);
  PrintImportSummary(opt, format, import, request.Conflicts, out);
  return ExitDone;
}

// The table goes to `out` or the output file and the count to `info`, so the sentence does not end
// up among the CSV rows when the two streams differ.
int CmdDiff(const TGame& game, const TDiffOptions& opt, const TCodePage& codePage, std::ostream& out,
            std::ostream& info) {
  const std::string code = CodeArg(opt.Code);
  const auto otherDir = Utf8ToName(opt.Against);
  if (!otherDir || otherDir->empty())
    throw EUsageError(TUsageErrorKind::FolderNotAName, opt.Against, NameCodePage().Name());
  // The second folder comes straight from the user, so it gets the same test as the game's own,
  // with its option named in the message.
  CheckGameFolder(*otherDir, "--against");
  auto mine = formats::LoadForReading(game.Dir, code);
  auto other = formats::LoadForReading(*otherDir, code);
  const std::vector<int> differing = DifferingEntries(*mine, *other, opt.Against, codePage);
  WriteTo(DestinationOf(opt.Output, out), [&](std::ostream& to) { WriteCsv(to, *mine, differing, opt.Excel, *other, codePage); });
  info << differing.size() << (differing.size() == 1 ? " Eintrag unterscheidet sich." : " Einträge unterscheiden sich.")
       << '\n';
  // Differences are a result, not a failure, so the status is the same with or without them.
  return ExitDone;
}

}  // namespace vorlix::cli
