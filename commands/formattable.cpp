/*
 * Ties each exchange format to its reader, its writer and the options it takes. The readers turn a
 * file's bytes into a common TFileChanges, and the writers hand an export job to the format's own
 * builder and the result to the destination. Callers reach them through the table in Formats(),
 * which InfoOf searches by enumerator and FormatNamed by name or file ending.
 */
#include "commands/formattable.h"

#include "exchange/po.h"
#include "exchange/scratchfile.h"
#include "exchange/tablecsv.h"
#include "exchange/xliff.h"
#include "workbook/workbook.h"

#include <string>

namespace vorlix::formats {

namespace {

// The table is unused but stays in the signature, which all readers in the format table share.
// Language is not set here.
TFileChanges ReadCsvFile(std::string bytes, const TTextTable&, const TReadOptions& options) {
  TFileChanges file;
  // Decoding comes first, since both the separator and the records are found in the decoded text.
  const std::string text = CsvInputText(std::move(bytes), options.Encoding, options.CodePage);
  file.Changes = ChangesFromRecords(ParseCsv(text, DetectSeparator(text)), file.Problems, TRecordPlaces::Lines,
                                    options.CodePage);
  return file;
}

// Serves PO and POT alike. The language is paired with the German words for the place it was read
// from.
TFileChanges ReadPoFile(std::string bytes, const TTextTable& table, const TReadOptions& options) {
  TPoChanges po = ReadPoChanges(bytes, table, options.CodePage);
  TFileChanges file;
  file.Changes = std::move(po.Changes);
  file.Problems = std::move(po.Problems);
  file.Language = {po.Language, "X-Vorlix-Language im Kopf der PO-Datei"};
  file.Untranslated = po.Untranslated;
  file.Fuzzy = po.Fuzzy;
  return file;
}

TFileChanges ReadXliffFile(std::string bytes, const TTextTable& table, const TReadOptions& options) {
  TXliffChanges xliff = ReadXliffChanges(bytes, table, options.OnlyTranslated, options.CodePage);
  TFileChanges file;
  file.Changes = std::move(xliff.Changes);
  file.Untranslated = xliff.Untranslated;
  file.NotDone = xliff.NotDone;
  file.Language = {std::move(xliff.Language), "Notiz vorlix-start der XLIFF-Datei"};
  return file;
}

// The kind is a template parameter so that each workbook format gets a plain function with the
// common reader signature.
template <TWorkbookKind Kind>
TFileChanges ReadWorkbookFile(std::string bytes, const TTextTable&, const TReadOptions& options) {
  TWorkbookContents workbook = ReadWorkbook(bytes, Kind, options.CodePage);
  TFileChanges file;
  file.Changes = ChangesFromRecords(workbook.Records, file.Problems, TRecordPlaces::Cells, options.CodePage);
  file.Language = {std::move(workbook.Language), std::string("Dokumenteigenschaft ") + LanguageProperty};
  return file;
}

void WriteCsvFile(const TExportJob& job, const TDestination& to) {
  WriteTo(to, [&](std::ostream& out) { WriteCsv(out, job.Table, job.Slots, job.Excel, job.Table, job.CodePage, job.Extras); });
}

// job.Slots is not passed on, so a selection of entries reaches BuildPo only through job.Extras;
// the same holds for XLIFF.
void WritePoFile(const TExportJob& job, const TDestination& to) {
  WriteTo(to, BuildPo(job.Table, job.Code, job.Source, job.SourceCode, job.CodePage, job.Extras));
}

void WriteXliffFile(const TExportJob& job, const TDestination& to) {
  WriteTo(to, BuildXliff(job.Table, job.Code, job.Source, job.SourceCode, job.CodePage, job.Extras));
}

void WriteXlsxFile(const TExportJob& job, const TDestination& to) {
  if (!to.IsStream()) {
    WriteXlsx(to.Path, job.Table, job.Slots, job.Source, job.CodePage, job.Extras, job.Code);
    return;
  }
  // libxlsxwriter writes only named files.
  const TScratchFile scratch(".xlsx");
  // The workbook must be completely written under the scratch name before its bytes are read back
  // for the stream.
  WriteXlsx(scratch.Path(), job.Table, job.Slots, job.Source, job.CodePage, job.Extras, job.Code);
  WriteTo(to, scratch.Read());
}

}  // namespace

const std::vector<TFormatInfo>& Formats() {
  static const std::vector<TFormatInfo> formats = [] {
    // Sized once and never grown, so the references into it stay valid while it is filled.
    std::vector<TFormatInfo> all(6);
    TFormatInfo& csv = all[0];
    // The assignment replaces the whole entry, so the flags must be set after it.
    csv = {TFormat::Csv, "csv", {"csv"}, ReadCsvFile, WriteCsvFile};
    csv.ToStream = csv.TakesSorted = csv.TakesExcel = csv.TakesEncoding = true;
    TFormatInfo& po = all[1];
    po = {TFormat::Po, "po", {"po"}, ReadPoFile, WritePoFile};
    po.ToStream = po.TakesSource = po.Gettext = po.CarriesBudget = true;
    TFormatInfo& pot = all[2];
    pot = {TFormat::Pot, "pot", {"pot"}, ReadPoFile, WritePoFile};
    pot.ToStream = pot.Gettext = pot.CarriesBudget = true;
    TFormatInfo& xlsx = all[3];
    xlsx = {TFormat::Xlsx, "xlsx", {"xlsx"}, ReadWorkbookFile<TWorkbookKind::Xlsx>, WriteXlsxFile};
    xlsx.TakesSource = xlsx.TakesSorted = xlsx.CarriesBudget = true;
    TFormatInfo& ods = all[4];
    // Write is null: this format is only read, and a caller must rule it out before writing.
    ods = {TFormat::Ods, "ods", {"ods"}, ReadWorkbookFile<TWorkbookKind::Ods>, nullptr};
    TFormatInfo& xliff = all[5];
    xliff = {TFormat::Xliff, "xliff", {"xliff", "xlf"}, ReadXliffFile, WriteXliffFile};
    xliff.ToStream = xliff.TakesSource = xliff.TakesOnlyTranslated = xliff.CarriesBudget = xliff.AlwaysSource = true;
    return all;
  }();
  return formats;
}

const TFormatInfo& InfoOf(TFormat format) {
  for (const TFormatInfo& info : Formats())
    if (info.Format == format) return info;
  // An enumerator without an entry falls back to the first one, CSV, so the order of the table
  // matters here.
  return Formats().front();
}

const TFormatInfo* FormatNamed(std::string_view name) {
  // Only the argument is lowered, so names and endings in the table must be in lower case. "XLF"
  // finds XLIFF by its second ending; ".xlf" with the dot finds nothing.
  const std::string lower = LowerAscii(std::string(name));
  for (const TFormatInfo& info : Formats()) {
    if (lower == info.Name) return &info;
    for (const std::string_view ending : info.Endings)
      if (lower == ending) return &info;
  }
  return nullptr;
}

}  // namespace vorlix::formats
