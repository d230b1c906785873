#include "cli/commands.h"

#include "cli/check.h"
#include "cli/clierror.h"
#include "formats/diffing.h"
#include "formats/exporting.h"
#include "formats/gamelanguages.h"
#include "formats/importing.h"
#include "formats/inputfile.h"
#include "formats/pictures.h"
#include "formats/tablecsv.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "install/paths.h"
#include "text/errors.h"
#include "text/fileio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

namespace vorlix::cli {

using namespace formats;

void FindGame(const std::optional<std::string>& installDir) {
  if (!FindInstallDir(installDir))
    throw ECliError(FormatFacts(TFormatErrorKind::GameNotFound));
  CheckGameFolder(InstallDir, installDir ? "--install-dir" : "");
}

void CheckGameFolder(const std::string& dir, const std::string& option) {
  TFileSystem& files = SystemFilesForReading();
  const auto exists = [&](const std::string& path) { return files.Exists(ToNativePath(path)); };
  if (exists(KeysFilePath(dir))) return;
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::GameFolderMissing);
  f.Name = NameToUtf8(dir);
  f.Other = option;
  if (dir.empty() || !exists(dir)) throw ECliError(std::move(f));
  // An easy slip: the Text folder itself instead of the game's folder.
  if (exists(dir + "\\text.dbg")) {
    f.Kind = TFormatErrorKind::TextFolderGiven;
    throw ECliError(std::move(f));
  }
#ifdef _WIN32
  const char* keys = "Text\\text.dbg";
#else
  const char* keys = "Text/text.dbg";
#endif
  f.Kind = TFormatErrorKind::KeysFileMissing;
  f.Detail = keys;
  throw ECliError(std::move(f));
}

// File names arrive in UTF-8; on Windows a plain char path would be read in
// the ANSI code page instead.
std::string PositiveNumberArg(const std::string& option, const std::string& typed) {
  std::string number = typed;
  std::replace(number.begin(), number.end(), ',', '.');
  double value = 0;
  const char* begin = number.data() + (number.starts_with('+') ? 1 : 0);
  const char* end = number.data() + number.size();
  const auto [at, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || at != end || !std::isfinite(value) || value <= 0)
    throw EUsageError({.Kind = TUsageErrorKind::NotAPositiveNumber, .Value = typed, .Name = option});
  return number;
}

namespace {
std::filesystem::path Utf8Path(const std::string& path) { return std::u8string(path.begin(), path.end()); }
}  // namespace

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
  return formats::ReadInputFile(Utf8Path(path), path);
}

TDestination DestinationOf(const std::string& path, std::ostream& out) {
  if (path.empty() || path == StandardStream) return {"", &out};
  TDestination to{OutputPath(path), nullptr};
  RefuseImpossibleOutput(to.Path, path);
  return to;
}

int CmdLanguages(std::ostream& out) {
  for (const auto& code : ListLanguages(InstallDir)) out << NameToUtf8(code) << '\n';
  return ExitDone;
}

std::string CodeArg(const std::string& code) {
  auto bytes = Utf8ToName(code);
  if (!bytes || bytes->empty()) throw EUsageError(TUsageErrorKind::BadLanguageCode, code);
  return *bytes;
}

namespace {

// The format a name stands for, as an option value or a file's ending (lower case).
std::optional<TFormat> FormatNamed(const std::string& name) {
  if (name == "csv") return TFormat::Csv;
  if (name == "po") return TFormat::Po;
  if (name == "pot") return TFormat::Pot;
  if (name == "xlsx") return TFormat::Xlsx;
  if (name == "ods") return TFormat::Ods;
  if (name == "xliff" || name == "xlf") return TFormat::Xliff;
  return std::nullopt;
}

}  // namespace

TFormat FormatOf(const std::string& formatOption, const std::string& fileName) {
  // "CSV" as well as "csv", as for the file's ending.
  if (!formatOption.empty()) {
    if (const auto format = FormatNamed(LowerAscii(formatOption))) return *format;
    throw EUsageError(TUsageErrorKind::UnknownFormat, formatOption);
  }
  const auto dot = fileName.find_last_of('.');
  const auto slash = fileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TFormat::Csv;
  if (const auto format = FormatNamed(LowerAscii(fileName.substr(dot + 1)))) return *format;
  // An .xls or .txt would get CSV under a name that promises something else.
  throw EUsageError(TUsageErrorKind::UnknownExtension, fileName.substr(dot + 1));
}

std::unique_ptr<TTextTable> LoadForReading(const std::string& code) { return formats::LoadForReading(InstallDir, code); }

std::vector<std::string> CodesOrAll(const std::vector<std::string>& given) {
  std::vector<std::string> codes;
  for (const auto& c : given) codes.push_back(CodeArg(c));
  if (codes.empty()) {
    std::set<std::string> seen;
    for (const auto& c : ListLanguages(InstallDir))
      if (seen.insert(UpperAscii(c)).second) codes.push_back(c);
  }
  return codes;
}

std::string ReferenceCode(const std::string& source) {
  return source.empty() ? DefaultReferenceCode(InstallDir) : CodeArg(source);
}

namespace {

bool IsPo(TFormat f) { return f == TFormat::Po || f == TFormat::Pot; }

// The languages --context names, "CODE,CODE"; "all" is every other language of the game.
void TakeContext(const std::string& spec, TExportRequest& request) {
  if (spec.empty()) return;
  if (spec == "all") {
    request.ContextAll = true;
    return;
  }
  std::size_t start = 0;
  while (start <= spec.size()) {
    const auto comma = spec.find(',', start);
    const std::string item = spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.empty()) throw EUsageError(TUsageErrorKind::EmptyContextItem);
    request.Context.push_back(CodeArg(item));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// Refuses what the format cannot do; returns the format the export takes.
TExportFormat ExportFormat(const TExportOptions& opt) {
  const TFormat format = FormatOf(opt.Format, opt.Output);
  if (format == TFormat::Xliff) {
    if (opt.Sorted) throw EUsageError(TUsageErrorKind::SortedNotForXliff);
    if (opt.Excel) throw EUsageError(TUsageErrorKind::ExcelOnlyForCsv);
    return TExportFormat::Xliff;
  }
  if (format == TFormat::Ods)
    throw EUsageError(TUsageErrorKind::OdsOnlyRead);
  if (format != TFormat::Csv && opt.Excel) throw EUsageError(TUsageErrorKind::ExcelOnlyForCsv);
  if (IsPo(format)) {
    if (opt.Sorted) throw EUsageError(TUsageErrorKind::SortedNotForPo);
    if (format == TFormat::Pot && !opt.Source.empty())
      throw EUsageError(TUsageErrorKind::SourceNotForPot);
    return format == TFormat::Po ? TExportFormat::Po : TExportFormat::Pot;
  }
  if (format == TFormat::Xlsx) {
    if (opt.Output.empty()) throw EUsageError(TUsageErrorKind::XlsxNeedsOutput);
    return TExportFormat::Xlsx;
  }
  if (!opt.Source.empty()) throw EUsageError(TUsageErrorKind::SourceOnlyForPoAndXlsx);
  return TExportFormat::Csv;
}

}  // namespace

int CmdExport(const TExportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  TExportRequest request(codePage);
  request.Format = ExportFormat(opt);
  request.InstallDir = InstallDir;
  request.Code = CodeArg(opt.Code);
  if (!opt.Source.empty()) request.SourceCode = CodeArg(opt.Source);
  request.Sorted = opt.Sorted;
  request.Excel = opt.Excel;
  TakeContext(opt.Context, request);
  request.Untranslated = opt.Untranslated;
  Export(request, DestinationOf(opt.Output, out));
  return ExitDone;
}

namespace {

TCsvEncoding EncodingOf(const std::string& name) {
  const std::string lower = LowerAscii(name);
  if (lower.empty() || lower == "utf-8" || lower == "utf8") return std::nullopt;
  // The Windows code pages by name or, as --codepage takes them, by number alone.
  if (lower.starts_with("windows-") || lower.starts_with("cp") || lower.find_first_not_of("0123456789") == std::string::npos)
    if (const auto cp = ParseCodePage(lower)) return cp;
  throw EUsageError(TUsageErrorKind::UnknownEncoding, name);
}

}  // namespace

namespace {

// What the dry run shows of a text: one line, breaks visible.
constexpr std::size_t PreviewChars = 40;

}  // namespace

void PrintPreview(const TTextTable& table, const TApplied& applied, const TCodePage& codePage, std::ostream& out) {
  const std::vector<int> slotOf = table.FileOrder();
  for (const auto& r : applied.Replaced) {
    const TText& t = table.Texts[slotOf[r.Index]];
    out << r.Index;
    if (!t.Key.empty()) out << ' ' << codePage.ToUtf8(t.Key);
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
    const auto [game, file] = OneLineChange(c.Game, c.File, PreviewChars, codePage);
    out << ": beim Export " << c.Start << ", im Spiel jetzt \"" << game << "\", in der Datei \"" << file << "\"\n";
  }
}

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
  if (checks.Hints.Count() > 0)
    PrintHints({{code, checks.Hints, checks.Texts}}, checks.ReferenceCode, checks.ReferenceTexts, checks.Keys,
               DefaultMaxLengthRatio, codePage, out);
}

// `recorded`: the format records the start of its texts (XLIFF does not).
void PrintRecordSummary(const TApplied& applied, TConflictRule rule, bool recorded, std::ostream& out) {
  if (!recorded) return;
  if (applied.Recorded == 0 && applied.WithoutStart > 0)
    out << "Die Datei nennt nicht, von welchem Text ihre Einträge ausgingen (Spalte start, Kommentar vorlix-start): "
           "jeder Text wird übernommen wie bisher.\n";
  else if (applied.WithoutStart > 0)
    out << "Ohne Ausgangstext: " << applied.WithoutStart
        << (applied.WithoutStart == 1 ? " Eintrag, übernommen wie bisher.\n" : " Einträge, übernommen wie bisher.\n");
  if (applied.Kept > 0)
    out << "In der Datei nicht geändert, im Spiel inzwischen schon: " << applied.Kept
        << (applied.Kept == 1 ? " Eintrag behält" : " Einträge behalten") << " den Text des Spiels.\n";
  if (!applied.Conflicts.empty() && rule != TConflictRule::Refuse)
    out << "Konflikte: " << applied.Conflicts.size()
        << (rule == TConflictRule::Theirs ? ", mit --theirs gilt der Text der Datei.\n"
                                          : ", mit --ours bleibt der Text des Spiels.\n");
}

}  // namespace

namespace {

// The import the options ask for; raises EUsageError for options that do not fit together.
TImportRequest ImportRequest(const TImportOptions& opt, const TCodePage& codePage, TFormat format) {
  TImportRequest request(codePage);
  request.Encoding = EncodingOf(opt.Encoding);
  if (format != TFormat::Csv && !opt.Encoding.empty())
    throw EUsageError(TUsageErrorKind::EncodingOnlyForCsv);
  request.InstallDir = InstallDir;
  request.Code = CodeArg(opt.Code);
  if (!opt.Source.empty()) request.SourceCode = CodeArg(opt.Source);
  if (!opt.Language.empty()) request.ConfirmedLanguage = CodeArg(opt.Language);
  request.InputName = opt.Input == StandardStream ? std::string(StandardInputName) : opt.Input;
  if (opt.Input != StandardStream) request.FileName = opt.Input;
  request.Format = IsPo(format)                 ? TImportFormat::Po
                   : format == TFormat::Xlsx    ? TImportFormat::Xlsx
                   : format == TFormat::Ods     ? TImportFormat::Ods
                   : format == TFormat::Xliff   ? TImportFormat::Xliff
                                                : TImportFormat::Csv;
  if (opt.OnlyTranslated && format != TFormat::Xliff) throw EUsageError(TUsageErrorKind::OnlyTranslatedOnlyForXliff);
  request.OnlyTranslated = opt.OnlyTranslated;
  request.IgnoreStart = opt.IgnoreStart;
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
  if (IsPo(format) && (import.Untranslated || import.Fuzzy))
    out << "Übergangen: " << import.Untranslated << " ohne Übersetzung, " << import.Fuzzy << " unsicher (fuzzy).\n";
  if (format == TFormat::Xliff && (import.Untranslated || import.NotDone))
    out << "Übergangen: " << import.Untranslated << " ohne Übersetzung"
        << (opt.OnlyTranslated ? ", " + std::to_string(import.NotDone) + " nicht fertig (state)" : std::string())
        << ".\n";
  PrintRecordSummary(applied, rule, !opt.IgnoreStart && format != TFormat::Xliff, out);
  if (opt.DryRun) out << "Probelauf: nichts gespeichert.\n";
}

}  // namespace

int CmdImport(const TImportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  if (opt.Input == StandardStream && opt.Format.empty())
    throw EUsageError(TUsageErrorKind::StandardInputNeedsFormat);
  if (opt.Theirs && opt.Ours) throw EUsageError(TUsageErrorKind::TheirsAndOurs);
  const TFormat format = FormatOf(opt.Format, opt.Input);
  const TImportRequest request = ImportRequest(opt, codePage, format);
  const TImport import = ReadImport(request, [&] { return ReadInputFile(opt.Input); });
  const TApplied& applied = import.Applied;
  if (opt.DryRun) {
    RefuseIfChanged(import.Loaded);
    PrintPreview(*import.Table, applied, codePage, out);
  }
  const bool conflicted = !applied.Conflicts.empty() && request.Conflicts == TConflictRule::Refuse;
  if (conflicted) PrintConflicts(*import.Table, applied.Conflicts, codePage, out);
  PrintChecks(request.Code, *import.Table, import.Checks, codePage, out);
  if (conflicted) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::Conflicts, 0, request.InputName);
    f.Value = static_cast<std::int64_t>(applied.Conflicts.size());
    throw ECliError(std::move(f));
  }
  if (opt.Strict && import.Checks.Count() > 0) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::StrictProblems, 0, request.InputName);
    f.Value = import.Checks.Count();
    throw ECliError(std::move(f));
  }
  if (!opt.DryRun) SaveImport(import);
  PrintImportSummary(opt, format, import, request.Conflicts, out);
  return ExitDone;
}

int CmdDiff(const TDiffOptions& opt, const TCodePage& codePage, std::ostream& out, std::ostream& info) {
  const std::string code = CodeArg(opt.Code);
  const auto otherDir = Utf8ToName(opt.Against);
  if (!otherDir || otherDir->empty())
    throw EUsageError(TUsageErrorKind::FolderNotAName, opt.Against, NameCodePage().Name());
  CheckGameFolder(*otherDir, "--against");
  auto mine = LoadForReading(code);
  auto other = formats::LoadForReading(*otherDir, code);
  const std::vector<int> differing = DifferingEntries(*mine, *other, opt.Against, codePage);
  WriteTo(DestinationOf(opt.Output, out), [&](std::ostream& to) { WriteCsv(to, *mine, differing, opt.Excel, *other, codePage); });
  info << differing.size() << (differing.size() == 1 ? " Eintrag unterscheidet sich." : " Einträge unterscheiden sich.")
       << '\n';
  return ExitDone;
}

}  // namespace vorlix::cli
