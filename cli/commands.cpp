#include "cli/commands.h"

#include "cli/check.h"
#include "cli/clierror.h"
#include "formats/exportextras.h"
#include "formats/importing.h"
#include "formats/output.h"
#include "formats/limits.h"
#include "formats/numbertext.h"
#include "formats/po.h"
#include "formats/tablecsv.h"
#include "formats/scratchfile.h"
#include "formats/pictures.h"
#include "formats/workbook.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "formats/xliff.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "install/paths.h"
#include "text/errors.h"
#include "text/fileio.h"
#include "text/ordering.h"
#include "text/reader.h"
#include "text/writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace vorlix::cli {

using namespace formats;

void FindGame(const std::optional<std::string>& installDir) {
  if (!FindInstallDir(installDir))
    throw ECliError(std::string(GameNotFoundText) +
                    "\nIst das Spiel nur kopiert, nicht installiert, gib seinen Ordner an (den Ordner mit Text):\n"
                    "  vorlix-cli --install-dir ORDNER BEFEHL");
  CheckGameFolder(InstallDir, installDir ? "--install-dir" : "");
}

void CheckGameFolder(const std::string& dir, const std::string& option) {
  const std::string whence = option.empty() ? " (aus der Registry)" : option == "--install-dir" ? "" : " (" + option + ")";
  TFileSystem& files = SystemFilesForReading();
  const auto exists = [&](const std::string& path) { return files.Exists(ToNativePath(path)); };
  if (exists(KeysFilePath(dir))) return;
  const std::string shown = NameToUtf8(dir);
  const std::string way = "\nGib mit " + (option.empty() ? std::string("--install-dir") : option) +
                          " den Ordner an, in dem der Ordner Text liegt.";
  if (dir.empty() || !exists(dir))
    throw ECliError("Den Spielordner \"" + shown + "\"" + whence + " gibt es nicht" + way);
  // An easy slip: the Text folder itself instead of the game's folder.
  if (exists(dir + "\\text.dbg"))
    throw ECliError("\"" + shown + "\" ist der Ordner Text selbst; gib den Ordner darüber an, in dem er liegt");
#ifdef _WIN32
  const char* keys = "Text\\text.dbg";
#else
  const char* keys = "Text/text.dbg";
#endif
  throw ECliError("Im Spielordner \"" + shown + "\"" + whence + " fehlt die Schlüsseldatei " + keys +
                  "; ist es der Ordner des Spiels?" + way);
}

// File names arrive in UTF-8; on Windows a plain char path would be read in
// the ANSI code page instead.
namespace {
std::filesystem::path Utf8Path(const std::string& path) { return std::u8string(path.begin(), path.end()); }
}  // namespace

std::string OutputPath(const std::string& path) {
#ifdef _WIN32
  // The file layer names files in the system's code page, as the game's own.
  const auto bytes = Utf8ToName(path);
  if (!bytes) throw ECliError("Der Dateiname lässt sich nicht in " + NameCodePage().Name() + " darstellen", 0, path);
  return *bytes;
#else
  return path;
#endif
}

namespace {

ECliError InputTooLarge(const std::string& name) {
  return ECliError("die Datei ist größer als " + SizeText(MaxInputBytes) +
                       ", mehr als eine Sprache mit 4096 Einträgen braucht",
                   0, name);
}

// Reads until the end, or one piece past the bound: a pipe has no size to check first.
template <typename TRead>
std::string ReadBounded(const std::string& name, TRead read) {
  std::string all;
  std::vector<char> piece(1 << 16);
  std::size_t got = 0;
  while ((got = read(piece.data(), piece.size())) > 0) {
    all.append(piece.data(), got);
    if (static_cast<std::int64_t>(all.size()) > MaxInputBytes) throw InputTooLarge(name);
  }
  return all;
}

std::string ReadStandardInput() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // CSV records end in CRLF, workbooks are binary
#endif
  std::string all = ReadBounded(StandardInputName, [](char* to, std::size_t n) { return std::fread(to, 1, n, stdin); });
  if (std::ferror(stdin)) throw ECliError("die Standardeingabe lässt sich nicht lesen");
  return all;
}

}  // namespace

std::string ReadInputFile(const std::string& path) {
  if (path == StandardStream) return ReadStandardInput();
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) throw ECliError("lässt sich nicht lesen", 0, path);
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(Utf8Path(path), ec);
      !ec && size > static_cast<std::uintmax_t>(MaxInputBytes))
    throw InputTooLarge(path);
  std::string all = ReadBounded(path, [&](char* to, std::size_t n) {
    in.read(to, static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount());
  });
  if (in.bad()) throw ECliError("lässt sich nicht lesen", 0, path);
  return all;
}

void WriteOutput(const std::string& path, std::ostream& out, const std::function<void(std::ostream&)>& write) {
  if (path.empty() || path == StandardStream) {
    write(out);
    out.flush();
    if (!out) throw ECliError("die Ausgabe lässt sich nicht schreiben");
    return;
  }
  WriteOutputFile(OutputPath(path), write);
}

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
  WriteOutput(path, out, [&](std::ostream& to) { to.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}

int CmdLanguages(std::ostream& out) {
  for (const auto& code : ListLanguages(InstallDir)) out << NameToUtf8(code) << '\n';
  return 0;
}

std::string CodeArg(const std::string& code) {
  auto bytes = Utf8ToName(code);
  if (!bytes || bytes->empty()) throw EUsageError("Ungültiger Sprachcode \"" + code + "\"");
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
    throw EUsageError("Unbekanntes Format \"" + formatOption + "\" (möglich: csv, po, pot, xlsx, ods, xliff)");
  }
  const auto dot = fileName.find_last_of('.');
  const auto slash = fileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TFormat::Csv;
  if (const auto format = FormatNamed(LowerAscii(fileName.substr(dot + 1)))) return *format;
  // An .xls or .txt would get CSV under a name that promises something else.
  throw EUsageError("Keines der Formate hat die Endung \"." + fileName.substr(dot + 1) +
                    "\" (möglich: .csv, .po, .pot, .xlsx, .ods, .xlf, .xliff; sonst --format nennen)");
}

std::unique_ptr<TTextTable> LoadForReading(const std::string& code, const std::string& installDir) {
  auto table = std::make_unique<TTextTable>();
  const TLanguageFiles files = ResolveLanguageFiles(installDir, code);
  // Commands that only read settle a save a kill cut short too, through the
  // layer that may write: the files are then a pair again.
  FinishInterruptedLanguageSave(files);
  LoadLanguage(*table, files, nullptr, SystemFilesForReading());
  return table;
}

std::unique_ptr<TTextTable> LoadForReading(const std::string& code) { return LoadForReading(code, InstallDir); }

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
  if (!source.empty()) return CodeArg(source);
  for (const auto& c : ListLanguages(InstallDir))
    if (UpperAscii(c) == "ENG") return c;
  return {};
}

namespace {

bool IsPo(TFormat f) { return f == TFormat::Po || f == TFormat::Pot; }

// The languages --context names: "all" is every language of the game but
// the exported one and its reference, which the export shows already.
std::vector<std::string> ContextCodes(const std::string& spec, const std::string& code, const std::string& sourceCode) {
  std::vector<std::string> codes;
  std::set<std::string> seen = {UpperAscii(code)};
  if (!sourceCode.empty()) seen.insert(UpperAscii(sourceCode));
  if (spec == "all") {
    for (const auto& c : ListLanguages(InstallDir))
      if (seen.insert(UpperAscii(c)).second) codes.push_back(c);
    return codes;
  }
  // As the game names them, however they were typed.
  const std::vector<std::string> game = ListLanguages(InstallDir);
  std::size_t start = 0;
  while (start <= spec.size()) {
    const auto comma = spec.find(',', start);
    const std::string item = spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.empty()) throw EUsageError("--context erwartet Sprachcodes durch Komma getrennt oder all, z. B. FRA,SPA");
    std::string c = CodeArg(item);
    for (const auto& g : game)
      if (UpperAscii(g) == UpperAscii(c)) c = g;
    if (seen.insert(UpperAscii(c)).second) codes.push_back(c);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return codes;
}

// What the export carries beside the texts, with the tables it needs.
struct TExtrasTables {
  std::vector<std::unique_ptr<TTextTable>> Owned;
  TExportExtras Extras;
};

TExtrasTables ExportExtras(const TExportOptions& opt, const TTextTable& table, const std::string& code,
                           const TTextTable* reference, const std::string& sourceCode, bool budgets) {
  TExtrasTables extras;
  if (!opt.Context.empty()) {
    for (const auto& c : ContextCodes(opt.Context, code, sourceCode)) {
      extras.Owned.push_back(LoadForReading(c));
      extras.Extras.Context.push_back(ContextLanguage(c, *extras.Owned.back(), table.TextCount));
    }
  }
  if (budgets) {
    // Every language of the game measures, as far as it can be read: a damaged one only leaves its measure out.
    std::vector<std::unique_ptr<TTextTable>> all;
    std::vector<const TTextTable*> measured = {&table};
    std::set<std::string> seen = {UpperAscii(code)};
    for (const auto& c : ListLanguages(InstallDir)) {
      if (!seen.insert(UpperAscii(c)).second) continue;
      try {
        all.push_back(LoadForReading(c));
        measured.push_back(all.back().get());
      } catch (const EFileError&) {
      }
    }
    extras.Extras.Budgets = LengthBudgets(measured);
  }
  if (opt.Untranslated) extras.Extras.Included = UntranslatedEntries(table, reference);
  return extras;
}

}  // namespace

namespace {

int ExportXliff(const TExportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  if (opt.Sorted) throw EUsageError("--sorted gilt nur für CSV und .xlsx; XLIFF folgt der Reihenfolge der Spieldateien");
  if (opt.Excel) throw EUsageError("--excel gilt nur für CSV");
  const std::string code = CodeArg(opt.Code);
  auto table = LoadForReading(code);
  // The source is the reference language; without one (or for the reference itself) the language's own text.
  std::string sourceCode = ReferenceCode(opt.Source);
  std::unique_ptr<TTextTable> source;
  if (!sourceCode.empty() && UpperAscii(sourceCode) != UpperAscii(code)) source = LoadForReading(sourceCode);
  else sourceCode = code;
  const TExtrasTables extras = ExportExtras(opt, *table, code, source.get(), sourceCode, true);
  WriteOutput(opt.Output, BuildXliff(*table, code, source.get(), sourceCode, codePage, extras.Extras), out);
  return 0;
}

}  // namespace

int CmdExport(const TExportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  const TFormat format = FormatOf(opt.Format, opt.Output);
  if (format == TFormat::Xliff) return ExportXliff(opt, codePage, out);
  if (format == TFormat::Ods)
    throw EUsageError(".ods wird nur gelesen; bitte als .xlsx exportieren (LibreOffice öffnet beides)");
  if (format != TFormat::Csv && opt.Excel) throw EUsageError("--excel gilt nur für CSV");
  if (IsPo(format)) {
    if (opt.Sorted) throw EUsageError("--sorted gilt nur für CSV und .xlsx; PO folgt der Reihenfolge der Spieldateien");
    if (format == TFormat::Pot && !opt.Source.empty())
      throw EUsageError("Eine .pot-Vorlage hat keine Übersetzungen; --source passt nur zu --format po");
  } else if (format == TFormat::Xlsx) {
    if (opt.Output.empty()) throw EUsageError(".xlsx braucht eine Zieldatei (-o FILE.xlsx, -o - für die Standardausgabe)");
  } else if (!opt.Source.empty()) {
    throw EUsageError("--source gilt nur für PO und .xlsx");
  }
  const std::string code = CodeArg(opt.Code);
  auto table = LoadForReading(code);
  std::unique_ptr<TTextTable> source;
  std::string sourceCode;
  if (!opt.Source.empty()) {
    sourceCode = CodeArg(opt.Source);
    source = LoadForReading(sourceCode);
  }
  // --untranslated compares with the reference: the one named, else ENG when the game has it.
  std::unique_ptr<TTextTable> ownReference;
  const TTextTable* reference = source.get();
  if (opt.Untranslated && !reference) {
    const std::string refCode = ReferenceCode("");
    if (!refCode.empty() && UpperAscii(refCode) != UpperAscii(code)) {
      ownReference = LoadForReading(refCode);
      reference = ownReference.get();
    }
  }
  const TExtrasTables extras =
      ExportExtras(opt, *table, code, reference, source ? sourceCode : std::string(), format != TFormat::Csv);
  if (IsPo(format)) {
    WriteOutput(opt.Output, BuildPo(*table, code, source.get(), sourceCode, codePage, extras.Extras), out);
    return 0;
  }
  if (opt.Sorted) SortByKey(*table);
  std::vector<int> slots;
  for (int i = 0; i < table->TextCount; ++i)
    if (extras.Extras.Includes(table->Texts[i].OrigIndex)) slots.push_back(i);
  if (format == TFormat::Xlsx && opt.Output == StandardStream) {
    // libxlsxwriter writes only named files.
    const TScratchFile scratch(".xlsx");
    WriteXlsx(scratch.Path(), *table, slots, source.get(), codePage, extras.Extras, code);
    WriteOutput(opt.Output, scratch.Read(), out);
    return 0;
  }
  if (format == TFormat::Xlsx) {
    WriteXlsx(OutputPath(opt.Output), *table, slots, source.get(), codePage, extras.Extras, code);
    return 0;
  }
  WriteOutput(opt.Output, out,
              [&](std::ostream& to) { WriteCsv(to, *table, slots, opt.Excel, *table, codePage, extras.Extras); });
  return 0;
}

namespace {

TCsvEncoding EncodingOf(const std::string& name) {
  const std::string lower = LowerAscii(name);
  if (lower.empty() || lower == "utf-8" || lower == "utf8") return std::nullopt;
  if (lower.starts_with("windows-") || lower.starts_with("cp"))
    if (const auto cp = ParseCodePage(lower)) return cp;
  throw EUsageError("Unbekannte Kodierung \"" + name + "\" (möglich: utf-8, windows-874, windows-1250 bis windows-1258)");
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
    out << ": \"" << OneLineText(r.Old, PreviewChars, codePage) << "\" → \""
        << OneLineText(t.Text, PreviewChars, codePage) << "\"\n";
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
    out << ": beim Export " << c.Start << ", im Spiel jetzt \"" << OneLineText(c.Game, PreviewChars, codePage)
        << "\", in der Datei \"" << OneLineText(c.File, PreviewChars, codePage) << "\"\n";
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

int CmdImport(const TImportOptions& opt, const TCodePage& codePage, std::ostream& out) {
  if (opt.Input == StandardStream && opt.Format.empty())
    throw EUsageError("Von der Standardeingabe (-) braucht import --format (csv, po, xlsx, ods oder xliff)");
  if (opt.Theirs && opt.Ours) throw EUsageError("--theirs und --ours schließen einander aus");
  const TFormat format = FormatOf(opt.Format, opt.Input);
  TImportRequest request(codePage);
  request.Encoding = EncodingOf(opt.Encoding);
  if (format != TFormat::Csv && !opt.Encoding.empty())
    throw EUsageError("--encoding gilt nur für CSV; PO-Dateien und Arbeitsmappen nennen ihren Zeichensatz selbst");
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
  if (opt.OnlyTranslated && format != TFormat::Xliff) throw EUsageError("--only-translated gilt nur für XLIFF");
  request.OnlyTranslated = opt.OnlyTranslated;
  request.IgnoreStart = opt.IgnoreStart;
  request.Conflicts = opt.Theirs ? TConflictRule::Theirs : opt.Ours ? TConflictRule::Ours : TConflictRule::Refuse;
  const TImport import = ReadImport(request, [&] { return ReadInputFile(opt.Input); });
  const TApplied& applied = import.Applied;
  if (opt.DryRun) {
    RefuseIfChanged(import.Loaded);
    PrintPreview(*import.Table, applied, codePage, out);
  }
  const bool conflicted = !applied.Conflicts.empty() && request.Conflicts == TConflictRule::Refuse;
  if (conflicted) PrintConflicts(*import.Table, applied.Conflicts, codePage, out);
  PrintChecks(request.Code, *import.Table, import.Checks, codePage, out);
  if (conflicted)
    throw ECliError(std::to_string(applied.Conflicts.size()) +
                        (applied.Conflicts.size() == 1 ? " Konflikt" : " Konflikte") +
                        ": in der Datei und im Spiel geändert; nichts wurde gespeichert. --theirs übernimmt die "
                        "Texte der Datei, --ours behält die des Spiels",
                    0, request.InputName);
  if (opt.Strict && import.Checks.Count() > 0)
    throw ECliError("--strict: " + std::to_string(import.Checks.Count()) +
                        (import.Checks.Count() == 1 ? " Problem oder Hinweis" : " Probleme und Hinweise") +
                        " in den geänderten Einträgen; nichts wurde gespeichert",
                    0, request.InputName);
  if (!opt.DryRun) SaveImport(import);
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
  PrintRecordSummary(applied, request.Conflicts, !opt.IgnoreStart && format != TFormat::Xliff, out);
  if (opt.DryRun) out << "Probelauf: nichts gespeichert.\n";
  return 0;
}

int CmdDiff(const TDiffOptions& opt, const TCodePage& codePage, std::ostream& out, std::ostream& info) {
  const std::string code = CodeArg(opt.Code);
  const auto otherDir = Utf8ToName(opt.Against);
  if (!otherDir || otherDir->empty()) throw EUsageError(NotANameText("Der Ordner", opt.Against));
  CheckGameFolder(*otherDir, "--against");
  auto mine = LoadForReading(code);
  auto other = LoadForReading(code, *otherDir);
  // A patch names entries by index and key; it only fits a game with the same keys file.
  if (mine->TextCount != other->TextCount)
    throw ECliError("Die Schlüsseldateien unterscheiden sich: " + std::to_string(mine->TextCount) +
                    " Einträge hier, " + std::to_string(other->TextCount) + " in " + opt.Against);
  const auto mineSlot = mine->FileOrder(), otherSlot = other->FileOrder();
  std::vector<int> differing;
  for (int i = 0; i < mine->TextCount; ++i) {
    const TText& a = mine->Texts[mineSlot[i]];
    const TText& b = other->Texts[otherSlot[i]];
    if (a.Key != b.Key)
      throw ECliError("Die Schlüsseldateien unterscheiden sich bei Index " + std::to_string(i) + ": \"" +
                      codePage.ToUtf8(a.Key) + "\" hier, \"" + codePage.ToUtf8(b.Key) + "\" in " + opt.Against);
    if (a.Text != b.Text) differing.push_back(mineSlot[i]);
  }
  WriteOutput(opt.Output, out, [&](std::ostream& to) { WriteCsv(to, *mine, differing, opt.Excel, *other, codePage); });
  info << differing.size() << (differing.size() == 1 ? " Eintrag unterscheidet sich." : " Einträge unterscheiden sich.")
       << '\n';
  return 0;
}

}  // namespace vorlix::cli
