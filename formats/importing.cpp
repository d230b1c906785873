#include "formats/importing.h"

#include "formats/placederror.h"
#include "formats/po.h"
#include "formats/workbook.h"
#include "formats/xliff.h"
#include "install/codepage.h"
#include "install/installation.h"
#include "text/errors.h"
#include "text/fileio.h"
#include "text/reader.h"
#include "text/writer.h"

namespace vorlix::formats {

namespace {

// The reference language named, else ENG when the game has it; nothing when
// it cannot be read (it only helps).
std::unique_ptr<TTextTable> ReferenceFor(const TImportRequest& request) {
  std::string ref = request.SourceCode;
  if (ref.empty()) {
    for (const auto& c : ListLanguages(request.InstallDir))
      if (UpperAscii(c) == "ENG") ref = c;
  }
  if (ref.empty() || UpperAscii(ref) == UpperAscii(request.Code)) return nullptr;
  auto table = std::make_unique<TTextTable>();
  try {
    LoadLanguage(*table, request.InstallDir, ref, nullptr, SystemFilesForReading());
  } catch (const EFileError&) {
    if (!request.SourceCode.empty()) throw;
    return nullptr;
  }
  return table;
}

}  // namespace

TImport ReadImport(const TImportRequest& request, const std::function<std::string()>& readInput) {
  TImport import;
  // The game's files first: the guard before saving then also covers the time
  // the input takes to arrive (a pipe, a slow disk).
  import.Loaded = StampLanguage(request.InstallDir, request.Code);
  import.Table = std::make_unique<TTextTable>();
  TTextTable& table = *import.Table;
  LoadLanguage(table, request.InstallDir, request.Code, nullptr);
  const auto reference = ReferenceFor(request);
  std::string input = readInput();
  try {
    switch (request.Format) {
      case TImportFormat::Csv: {
        const std::string text = CsvInputText(std::move(input), request.Encoding);
        import.Applied =
            ApplyChanges(table, ChangesFromRecords(ParseCsv(text, DetectSeparator(text))), reference.get());
        break;
      }
      case TImportFormat::Po: {
        const TPoChanges po = ReadPoChanges(input, table);
        import.Applied = ApplyChanges(table, po.Changes, reference.get());
        import.Untranslated = po.Untranslated;
        import.Fuzzy = po.Fuzzy;
        break;
      }
      case TImportFormat::Xliff: {
        const TXliffChanges xliff = ReadXliffChanges(input, table, request.OnlyTranslated);
        import.Applied = ApplyChanges(table, xliff.Changes, reference.get());
        import.Untranslated = xliff.Untranslated;
        import.NotDone = xliff.NotDone;
        break;
      }
      case TImportFormat::Xlsx:
      case TImportFormat::Ods: {
        const auto kind = request.Format == TImportFormat::Xlsx ? TWorkbookKind::Xlsx : TWorkbookKind::Ods;
        import.Applied = ApplyChanges(table, ChangesFromRecords(ReadWorkbook(input, kind)), reference.get());
        break;
      }
    }
  } catch (const EPlacedError& e) {
    throw e.InFile(request.InputName);
  }
  return import;
}

void SaveImport(const TImport& import) {
  // Compared once more just before the files are replaced, after the
  // temporaries are written.
  SaveLanguage(*import.Table, import.Loaded.InstallDir, import.Loaded.Code, SystemFiles(),
               [&import] { RefuseIfChanged(import.Loaded); });
}

}  // namespace vorlix::formats
