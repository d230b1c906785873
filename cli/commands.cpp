#include "cli/commands.h"

#include "cli/clierror.h"
#include "formats/changes.h"
#include "formats/csv.h"
#include "formats/po.h"
#include "formats/workbook.h"
#include "install/codepage.h"
#include "install/installation.h"
#include "text/errors.h"
#include "text/fileio.h"
#include "text/filestamp.h"
#include "text/ordering.h"
#include "text/reader.h"
#include "text/writer.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

namespace vorlix::cli {

using namespace formats;

void FindGame(const std::optional<std::string>& installDir) {
  if (!FindInstallDir(installDir)) throw ECliError(GameNotFoundText);
}

// File names arrive in UTF-8; on Windows a plain char path would be read in
// the ANSI code page instead.
namespace {
std::filesystem::path Utf8Path(const std::string& path) { return std::u8string(path.begin(), path.end()); }
}  // namespace

std::string ReadInputFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) throw ECliError("lässt sich nicht lesen", 0, path);
  std::string all;
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(Utf8Path(path), ec); !ec) all.reserve(size);
  // A pipe has no size: read until its end.
  std::vector<char> piece(1 << 16);
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
    all.append(piece.data(), static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw ECliError("lässt sich nicht lesen", 0, path);
  return all;
}

void WriteOutput(const std::string& path, std::ostream& out, const std::function<void(std::ostream&)>& write) {
  if (path.empty() || path == "-") {
    write(out);
    out.flush();
    if (!out) throw ECliError("die Ausgabe lässt sich nicht schreiben");
    return;
  }
  std::ofstream file(Utf8Path(path), std::ios::binary | std::ios::trunc);
  if (file) write(file);
  file.close();
  if (!file) throw ECliError("lässt sich nicht schreiben", 0, path);
}

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
  WriteOutput(path, out, [&](std::ostream& to) { to.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}

int CmdLanguages(std::ostream& out) {
  for (const auto& code : ListLanguages(InstallDir)) out << Cp1252ToUtf8(code) << '\n';
  return 0;
}

std::string CodeArg(const std::string& code) {
  auto bytes = Utf8ToCp1252(code);
  if (!bytes || bytes->empty()) throw EUsageError("Ungültiger Sprachcode \"" + code + "\"");
  return *bytes;
}

TFormat FormatOf(const std::string& formatOption, const std::string& fileName) {
  std::string name = formatOption;
  if (name.empty()) {
    const auto dot = fileName.find_last_of('.');
    const auto slash = fileName.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TFormat::Csv;
    name = LowerAscii(fileName.substr(dot + 1));
    if (name == "po") return TFormat::Po;
    if (name == "pot") return TFormat::Pot;
    if (name == "xlsx") return TFormat::Xlsx;
    if (name == "ods") return TFormat::Ods;
    return TFormat::Csv;
  }
  if (name == "csv") return TFormat::Csv;
  if (name == "po") return TFormat::Po;
  if (name == "pot") return TFormat::Pot;
  if (name == "xlsx") return TFormat::Xlsx;
  if (name == "ods") return TFormat::Ods;
  throw EUsageError("Unbekanntes Format \"" + name + "\" (möglich: csv, po, pot, xlsx, ods)");
}

namespace {

// For commands that only read: read-only files are fine.
std::unique_ptr<TTextTable> LoadForReading(const std::string& code, const std::string& installDir = InstallDir) {
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, installDir, code, nullptr, SystemFilesForReading());
  return table;
}

// For import, which saves: the same rule as the editor's load.
std::unique_ptr<TTextTable> LoadForSaving(const std::string& code) {
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, InstallDir, code, nullptr);
  return table;
}

// The reference language named, else ENG when the game has it; nothing when
// it cannot be read (it only helps).
std::unique_ptr<TTextTable> ReferenceFor(const std::string& code, const std::string& source) {
  std::string ref = source.empty() ? std::string() : CodeArg(source);
  if (ref.empty()) {
    for (const auto& c : ListLanguages(InstallDir))
      if (UpperAscii(c) == "ENG") ref = c;
  }
  if (ref.empty() || UpperAscii(ref) == UpperAscii(code)) return nullptr;
  if (!source.empty()) return LoadForReading(ref);
  try {
    return LoadForReading(ref);
  } catch (const EFileError&) {
    return nullptr;
  }
}

// A CSV of slots as export writes it; for spreadsheets with byte-order mark
// and ';'. Written record by record: the whole text is never held at once.
void WriteCsv(std::ostream& to, const TTextTable& table, const std::vector<int>& slots, bool excel) {
  const char sep = excel ? ';' : ',';
  std::string record = excel ? std::string(Utf8Bom) : std::string();
  record += CsvRecord({"index", "key", "text"}, sep);
  to.write(record.data(), static_cast<std::streamsize>(record.size()));
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    record = std::to_string(t.OrigIndex);
    record += sep;
    AppendCsvField(record, t.Key, sep, AppendCp1252AsUtf8);
    record += sep;
    AppendCsvField(record, t.Text, sep, AppendCp1252AsUtf8);
    record += "\r\n";
    to.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
}

void RequirePo() {
  if (!PoSupported()) throw ECliError(PoUnsupportedText);
}

bool IsPo(TFormat f) { return f == TFormat::Po || f == TFormat::Pot; }

}  // namespace

int CmdExport(const TExportOptions& opt, std::ostream& out) {
  const TFormat format = FormatOf(opt.Format, opt.Output);
  if (format == TFormat::Ods)
    throw EUsageError(".ods wird nur gelesen; bitte als .xlsx exportieren (LibreOffice öffnet beides)");
  if (format != TFormat::Csv && opt.Excel) throw EUsageError("--excel gilt nur für CSV");
  if (IsPo(format)) {
    if (opt.Sorted) throw EUsageError("--sorted gilt nur für CSV und .xlsx; PO folgt der Reihenfolge der Spieldateien");
    if (format == TFormat::Pot && !opt.Source.empty())
      throw EUsageError("Eine .pot-Vorlage hat keine Übersetzungen; --source passt nur zu --format po");
    RequirePo();
  } else if (format == TFormat::Xlsx) {
    if (opt.Output.empty() || opt.Output == "-") throw EUsageError(".xlsx braucht eine Zieldatei (-o FILE.xlsx)");
    if (!XlsxWritable()) throw ECliError(XlsxUnsupportedText);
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
  if (IsPo(format)) {
    WriteOutput(opt.Output, BuildPo(*table, code, source.get(), sourceCode), out);
    return 0;
  }
  if (opt.Sorted) SortByKey(*table);
  std::vector<int> slots(table->TextCount);
  for (int i = 0; i < table->TextCount; ++i) slots[i] = i;
  if (format == TFormat::Xlsx) {
    WriteXlsx(opt.Output, *table, slots, source.get());
    return 0;
  }
  WriteOutput(opt.Output, out, [&](std::ostream& to) { WriteCsv(to, *table, slots, opt.Excel); });
  return 0;
}

namespace {

TCsvEncoding EncodingOf(const std::string& name) {
  const std::string lower = LowerAscii(name);
  if (lower.empty() || lower == "utf-8" || lower == "utf8") return TCsvEncoding::Utf8;
  if (lower == "windows-1252" || lower == "cp1252") return TCsvEncoding::Windows1252;
  throw EUsageError("Unbekannte Kodierung \"" + name + "\" (möglich: utf-8, windows-1252)");
}

}  // namespace

int CmdImport(const TImportOptions& opt, std::ostream& out) {
  const TFormat format = FormatOf(opt.Format, opt.Input);
  const TCsvEncoding encoding = EncodingOf(opt.Encoding);
  if (format != TFormat::Csv && !opt.Encoding.empty())
    throw EUsageError("--encoding gilt nur für CSV; PO-Dateien und Arbeitsmappen nennen ihren Zeichensatz selbst");
  if (IsPo(format)) RequirePo();
  if ((format == TFormat::Xlsx || format == TFormat::Ods) && !WorkbookReadable())
    throw ECliError(WorkbookUnsupportedText);
  const std::string code = CodeArg(opt.Code);
  // The game's files first: the guard before saving then also covers the time
  // the input takes to arrive (a pipe, a slow disk).
  const TLanguageStamp loaded = StampLanguage(InstallDir, code);
  auto table = LoadForSaving(code);
  const auto reference = ReferenceFor(code, opt.Source);
  std::string input = ReadInputFile(opt.Input);
  TApplied applied;
  TPoChanges po;
  try {
    if (format == TFormat::Csv) {
      const std::string text = CsvInputText(std::move(input), encoding);
      applied = ApplyChanges(*table, ChangesFromRecords(ParseCsv(text, DetectSeparator(text))), reference.get());
    } else if (IsPo(format)) {
      po = ReadPoChanges(opt.Input, input, *table);
      applied = ApplyChanges(*table, po.Changes, reference.get());
    } else {
      const auto kind = format == TFormat::Xlsx ? TWorkbookKind::Xlsx : TWorkbookKind::Ods;
      applied = ApplyChanges(*table, ChangesFromRecords(ReadWorkbook(input, kind)), reference.get());
    }
  } catch (const ECliError& e) {
    throw e.InFile(opt.Input);
  }
  // Compared once more just before the files are replaced, after the
  // temporaries are written.
  SaveLanguage(*table, InstallDir, code, SystemFiles(), [&loaded] { RefuseIfChanged(loaded); });
  out << applied.Changed << (applied.Changed == 1 ? " Text geändert." : " Texte geändert.") << '\n';
  if (applied.BreaksRestored)
    out << "Zeilenumbrüche als CR LF wiederhergestellt: " << applied.BreaksRestored
        << (applied.BreaksRestored == 1 ? " Text.\n" : " Texte.\n");
  if (IsPo(format) && (po.Untranslated || po.Fuzzy))
    out << "Übergangen: " << po.Untranslated << " ohne Übersetzung, " << po.Fuzzy << " unsicher (fuzzy).\n";
  return 0;
}

int CmdDiff(const TDiffOptions& opt, std::ostream& out, std::ostream& info) {
  const std::string code = CodeArg(opt.Code);
  const auto otherDir = Utf8ToCp1252(opt.Against);
  if (!otherDir || otherDir->empty())
    throw EUsageError("Der Ordner \"" + opt.Against + "\" lässt sich nicht in Windows-1252 darstellen");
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
                      Cp1252ToUtf8(a.Key) + "\" hier, \"" + Cp1252ToUtf8(b.Key) + "\" in " + opt.Against);
    if (a.Text != b.Text) differing.push_back(mineSlot[i]);
  }
  WriteOutput(opt.Output, out, [&](std::ostream& to) { WriteCsv(to, *mine, differing, opt.Excel); });
  info << differing.size() << (differing.size() == 1 ? " Eintrag unterscheidet sich." : " Einträge unterscheiden sich.")
       << '\n';
  return 0;
}

}  // namespace vorlix::cli
