#include "commands.h"

#include "changes.h"
#include "clierror.h"
#include "codepage.h"
#include "csvio.h"
#include "installation.h"
#include "ordering.h"
#include "reader.h"
#include "writer.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace vorlix::cli {

void FindGame(const std::optional<std::string>& installDir) {
  if (!FindInstallDir(installDir)) throw ECliError(GameNotFoundText);
}

std::string ReadInputFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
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
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw ECliError("Datei \"" + path + "\" lässt sich nicht schreiben");
}

int CmdLanguages(std::ostream& out) {
  for (const auto& code : ListLanguages(InstallDir)) out << Cp1252ToUtf8(code) << '\n';
  return 0;
}

namespace {

std::unique_ptr<TTextTable> Load(const std::string& code) {
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, InstallDir, code, nullptr);
  return table;
}

// The code as the user typed it, in the program's code page.
std::string CodeArg(const std::string& code) {
  auto bytes = Utf8ToCp1252(code);
  if (!bytes || bytes->empty()) throw EUsageError("Ungültiger Sprachcode \"" + code + "\"");
  return *bytes;
}

}  // namespace

int CmdExport(const TExportOptions& opt, std::ostream& out) {
  auto table = Load(CodeArg(opt.Code));
  if (opt.Sorted) SortByKey(*table);
  std::string csv = CsvRecord({"index", "key", "text"});
  for (int i = 0; i < table->TextCount; ++i) {
    const TText& t = table->Texts[i];
    csv += CsvRecord({std::to_string(t.OrigIndex), Cp1252ToUtf8(t.Key), Cp1252ToUtf8(t.Text)});
  }
  WriteOutput(opt.Output, csv, out);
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
  const auto records = ParseCsv(text);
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

int CmdImport(const TImportOptions& opt, std::ostream& out) {
  const std::string code = CodeArg(opt.Code);
  const std::string input = ReadInputFile(opt.Input);
  auto table = Load(code);
  int changed = 0;
  try {
    changed = ApplyChanges(*table, ChangesFromCsv(input));
  } catch (const ECliError& e) {
    throw ECliError(opt.Input + ", " + e.what());
  }
  SaveLanguage(*table, InstallDir, code);
  out << changed << (changed == 1 ? " Text geändert." : " Texte geändert.") << '\n';
  return 0;
}

}  // namespace vorlix::cli
