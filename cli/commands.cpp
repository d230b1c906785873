#include "commands.h"

#include "changes.h"
#include "clierror.h"
#include "codepage.h"
#include "csvio.h"
#include "installation.h"
#include "ordering.h"
#include "pofile.h"
#include "reader.h"
#include "writer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace vorlix::cli {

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
  if (!in) throw ECliError("Datei \"" + path + "\" lässt sich nicht lesen");
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) throw ECliError("Datei \"" + path + "\" lässt sich nicht lesen");
  return all.str();
}

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
  if (path.empty() || path == "-") {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw ECliError("Die Ausgabe lässt sich nicht schreiben");
    return;
  }
  std::ofstream file(Utf8Path(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw ECliError("Datei \"" + path + "\" lässt sich nicht schreiben");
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
    return TFormat::Csv;
  }
  if (name == "csv") return TFormat::Csv;
  if (name == "po") return TFormat::Po;
  if (name == "pot") return TFormat::Pot;
  throw EUsageError("Unbekanntes Format \"" + name + "\" (möglich: csv, po, pot)");
}

namespace {

std::unique_ptr<TTextTable> Load(const std::string& code, const std::string& installDir = InstallDir) {
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, installDir, code, nullptr);
  return table;
}

// A CSV of slots as export writes it; for spreadsheets with byte-order mark and ';'.
std::string CsvOf(const TTextTable& table, const std::vector<int>& slots, bool excel) {
  const char sep = excel ? ';' : ',';
  std::string csv = excel ? std::string(Utf8Bom) : std::string();
  csv += CsvRecord({"index", "key", "text"}, sep);
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    csv += CsvRecord({std::to_string(t.OrigIndex), Cp1252ToUtf8(t.Key), Cp1252ToUtf8(t.Text)}, sep);
  }
  return csv;
}

void RequirePo() {
  if (!PoSupported()) throw ECliError(PoUnsupportedText);
}

}  // namespace

int CmdExport(const TExportOptions& opt, std::ostream& out) {
  const TFormat format = FormatOf(opt.Format, opt.Output);
  if (format != TFormat::Csv) {
    if (opt.Excel) throw EUsageError("--excel gilt nur für CSV");
    if (opt.Sorted) throw EUsageError("--sorted gilt nur für CSV; PO folgt der Reihenfolge der Spieldateien");
    if (format == TFormat::Pot && !opt.Source.empty())
      throw EUsageError("Eine .pot-Vorlage hat keine Übersetzungen; --source passt nur zu --format po");
    RequirePo();
  } else if (!opt.Source.empty()) {
    throw EUsageError("--source gilt nur für PO (--format po)");
  }
  const std::string code = CodeArg(opt.Code);
  auto table = Load(code);
  if (format != TFormat::Csv) {
    std::unique_ptr<TTextTable> source;
    std::string sourceCode;
    if (!opt.Source.empty()) {
      sourceCode = CodeArg(opt.Source);
      source = Load(sourceCode);
    }
    WriteOutput(opt.Output, BuildPo(*table, code, source.get(), sourceCode), out);
    return 0;
  }
  if (opt.Sorted) SortByKey(*table);
  std::vector<int> slots(table->TextCount);
  for (int i = 0; i < table->TextCount; ++i) slots[i] = i;
  WriteOutput(opt.Output, CsvOf(*table, slots, opt.Excel), out);
  return 0;
}

namespace {

int ParseIndex(const std::string& field, int line) {
  if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos)
    throw ECliError("Zeile " + std::to_string(line) + ": \"" + field + "\" ist kein Index");
  return std::stoi(field);
}

}  // namespace

std::vector<TChange> ChangesFromCsv(const std::string& text) {
  const auto records = ParseCsv(text, DetectSeparator(text));
  if (records.empty()) throw ECliError("Zeile 1: die Kopfzeile fehlt");
  const auto& header = records[0].Fields;
  int colIndex = -1, colKey = -1, colText = -1;
  for (int c = 0; c < static_cast<int>(header.size()); ++c) {
    if (header[c] == "index") colIndex = c;
    if (header[c] == "key") colKey = c;
    if (header[c] == "text") colText = c;
  }
  if (colIndex < 0 || colText < 0)
    throw ECliError("Zeile " + std::to_string(records[0].Line) +
                    ": die Kopfzeile muss die Spalten \"index\" und \"text\" nennen");
  std::vector<TChange> changes;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& rec = records[r];
    if (rec.Fields.size() != header.size())
      throw ECliError("Zeile " + std::to_string(rec.Line) + ": " + std::to_string(rec.Fields.size()) +
                      " Felder statt " + std::to_string(header.size()));
    TChange c;
    c.Line = rec.Line;
    c.Index = ParseIndex(rec.Fields[colIndex], rec.Line);
    if (colKey >= 0) c.Key = ToCp1252(rec.Fields[colKey], rec.Line);
    c.Text = ToCp1252(rec.Fields[colText], rec.Line);
    changes.push_back(std::move(c));
  }
  return changes;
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
  if (format != TFormat::Csv) {
    if (!opt.Encoding.empty())
      throw EUsageError("--encoding gilt nur für CSV; eine PO-Datei nennt ihren Zeichensatz selbst");
    RequirePo();
  }
  const std::string code = CodeArg(opt.Code);
  const std::string input = ReadInputFile(opt.Input);
  auto table = Load(code);
  int changed = 0;
  TPoChanges po;
  try {
    if (format == TFormat::Csv) {
      changed = ApplyChanges(*table, ChangesFromCsv(CsvInputText(input, encoding)));
    } else {
      po = ReadPoChanges(opt.Input, input, *table);
      changed = ApplyChanges(*table, po.Changes);
    }
  } catch (const ECliError& e) {
    throw ECliError(opt.Input + ", " + e.what());
  }
  SaveLanguage(*table, InstallDir, code);
  out << changed << (changed == 1 ? " Text geändert." : " Texte geändert.") << '\n';
  if (format != TFormat::Csv && (po.Untranslated || po.Fuzzy))
    out << "Übergangen: " << po.Untranslated << " ohne Übersetzung, " << po.Fuzzy << " unsicher (fuzzy).\n";
  return 0;
}

int CmdDiff(const TDiffOptions& opt, std::ostream& out, std::ostream& info) {
  const std::string code = CodeArg(opt.Code);
  const auto otherDir = Utf8ToCp1252(opt.Against);
  if (!otherDir || otherDir->empty())
    throw EUsageError("Der Ordner \"" + opt.Against + "\" lässt sich nicht in Windows-1252 darstellen");
  auto mine = Load(code);
  auto other = Load(code, *otherDir);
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
  WriteOutput(opt.Output, CsvOf(*mine, differing, opt.Excel), out);
  info << differing.size() << (differing.size() == 1 ? " Eintrag unterscheidet sich." : " Einträge unterscheiden sich.")
       << '\n';
  return 0;
}

}  // namespace vorlix::cli
