// The workbook reader: .xlsx and .ods read from their archive with zlib and
// their XML with expat.
#include "exchange/filelanguage.h"
#include "exchange/limits.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "exchange/recordedcodepage.h"
#include "workbook/workbook.h"
#include "workbook/workbookxml.h"
#include "workbook/zipcheck.h"
#include "codepage/codepage.h"

#include <utility>

namespace vorlix::formats {

namespace {

const char* KindName(TCellKind kind) {
  switch (kind) {
    case TCellKind::Number: return "als Zahl";
    case TCellKind::Date: return "als Datum";
    case TCellKind::Bool: return "als Wahrheitswert";
    case TCellKind::Formula: return "als Formel";
    case TCellKind::String: break;
  }
  return "als Text";
}

// The language a workbook's property records, as Excel and LibreOffice keep
// it. Only a code of letters and digits counts: the file is hostile, the
// code ends up in a message.
std::string RecordableLanguage(std::string value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\n')) value.pop_back();
  while (!value.empty() && (value.front() == ' ' || value.front() == '\n')) value.erase(0, 1);
  return IsRecordableCode(value) ? value : std::string();
}

}  // namespace

TWorkbookContents ReadWorkbook(std::string_view bytes, TWorkbookKind kind, const TCodePage& codePage) {
  const bool xlsx = kind == TWorkbookKind::Xlsx;
  const std::string format = xlsx ? ".xlsx" : ".ods";
  const TCheckedZip zip(bytes, {MaxZipMembers, MaxZipMemberBytes, MaxZipTotalBytes}, format);
  // The code page first: read in another, every text would be other letters.
  // Where libxlsxwriter and LibreOffice keep a document's own properties.
  const std::string properties = xlsx ? "docProps/custom.xml" : "meta.xml";
  TWorkbookContents contents;
  if (const auto xml = zip.Member(properties)) {
    RefuseOtherCodePage(ReadDocumentProperty(*xml, CodePageProperty, properties, format).value_or(""), codePage);
    contents.Language = RecordableLanguage(ReadDocumentProperty(*xml, LanguageProperty, properties, format).value_or(""));
  }
  TGrid grid;
  if (xlsx) {
    grid = ReadXlsxSheet([&](std::string_view name) { return zip.Member(name); }, format);
  } else {
    const auto content = zip.Member("content.xml");
    if (!content) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::MemberMissing);
      f.Format = format;
      f.Name = "content.xml";
      throw EPlacedError(std::move(f));
    }
    grid = ReadOdsSheet(*content, format);
  }

  // The header row says which columns are read; cells right of it are the translator's.
  int width = 0;
  if (!grid.empty()) {
    const int first = grid.begin()->first.first;
    for (auto it = grid.begin(); it != grid.end() && it->first.first == first; ++it) width = it->first.second + 1;
  }
  std::vector<TRecord>& records = contents.Records;
  TImportProblems converted;  // every cell the spreadsheet stored as other than text
  for (auto it = grid.begin(); it != grid.end();) {
    const int row = it->first.first;
    TRecord rec;
    rec.Line = row + 1;
    rec.Fields.resize(static_cast<std::size_t>(width));
    bool any = false;
    for (; it != grid.end() && it->first.first == row; ++it) {
      const int col = it->first.second;
      if (col >= width) continue;
      const TCell& cell = it->second;
      if (cell.Kind != TCellKind::String) {
        converted.Add(row + 1, "Zelle " + ColumnName(col) + std::to_string(row + 1) + " ist " + KindName(cell.Kind) +
                                   " gespeichert, nicht als Text; bitte die Spalte als Text (Zahlenformat \"@\") "
                                   "formatieren und den Text neu eingeben");
        continue;
      }
      rec.Fields[static_cast<std::size_t>(col)] = FromCellText(cell.Text);
      any = any || !cell.Text.empty();
    }
    if (any || records.empty()) records.push_back(std::move(rec));
    if (static_cast<int>(records.size()) > MaxRecords) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::TooManyRows);
      f.Limit = MaxTexts;
      f.Line = row + 1;
      throw EPlacedError(std::move(f));
    }
  }
  converted.RaiseIfAny();
  return contents;
}

}  // namespace vorlix::formats
