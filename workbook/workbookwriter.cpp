// The .xlsx writer: every cell a string, written with libxlsxwriter.
#include "exchange/output.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "exchange/recordedcodepage.h"
#include "exchange/startrecord.h"
#include "workbook/workbook.h"
#include "codepage/codepage.h"

#include <utility>

#include <xlsxwriter.h>

namespace vorlix::formats {

namespace {

// The heading's mark of a column that is only there to be read.
constexpr char NotImported[] = " (nicht importiert)";

// Headings and fields are matched by position alone. The columns vector built here and the fields
// vector built for each text must therefore grow in the same order and under the same conditions
// (source, context, budgets, glossary). A column added to one must be added to the other at the
// same place.
void WriteXlsxFile(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
                   const TTextTable* source, const TCodePage& codePage, const TExportExtras& extras,
                   const std::string& code) {
  const auto fail = [&](TFormatErrorKind kind, std::string detail = {}) {
    TFormatErrorFacts f = FormatFacts(kind);
    f.File = path;
    f.Detail = std::move(detail);
    throw EPlacedError(std::move(f));
  };
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) fail(TFormatErrorKind::CannotCreate);
  // libxlsxwriter writes the file only on close; closing also frees the workbook.
  struct TCloser {
    lxw_workbook* book;
    // Runs with a book still set only when something below throws. The result of the close is
    // dropped there, as the exception already under way tells what went wrong.
    ~TCloser() {
      if (book) workbook_close(book);
    }
  } closer{book};
  if (workbook_set_custom_property_integer(book, CodePageProperty, codePage.Number()) != LXW_NO_ERROR)
    fail(TFormatErrorKind::CannotCreate);
  if (!code.empty() && workbook_set_custom_property_string(book, LanguageProperty, Cp1252ToUtf8(code).c_str()) !=
                           LXW_NO_ERROR)
    fail(TFormatErrorKind::CannotCreate);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Texte");
  lxw_format* cell = workbook_add_format(book);
  // "@" is the spreadsheet's text format: what a translator types stays as typed, so 007 does not
  // turn into the number 7.
  format_set_num_format(cell, "@");
  format_set_text_wrap(cell);
  format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* head = workbook_add_format(book);
  format_set_num_format(head, "@");
  format_set_bold(head);

  std::vector<std::pair<std::string, double>> columns = {{"index", 7}, {"key", 28}, {"text", 60}};
  if (source) {
    columns.emplace_back("source", 60);
    columns.emplace_back("Notiz", 30);
  }
  for (const auto& c : extras.Context) columns.emplace_back(Cp1252ToUtf8(c.Code) + NotImported, 40);
  if (!extras.Budgets.empty()) columns.emplace_back("Länge" + std::string(NotImported), 24);
  if (!extras.Glossary.empty()) columns.emplace_back("Glossar" + std::string(NotImported), 40);
  // The record of each text's start, last and hidden: for the import, not the translator.
  columns.emplace_back(StartColumn, 10);
  // The last column gets the hidden option, the others none. With neither source nor extras there
  // are four columns, so c = 3 is hidden.
  for (lxw_col_t c = 0; c < columns.size(); ++c) {
    lxw_row_col_options hidden{1, 0, 0};
    worksheet_set_column_opt(sheet, c, c, columns[c].second, cell, c + std::size_t{1} == columns.size() ? &hidden : nullptr);
    worksheet_write_string(sheet, 0, c, columns[c].first.c_str(), head);
  }
  worksheet_freeze_panes(sheet, 1, 0);

  // Maps an original index to the slot of that text in the source table; a negative entry means
  // the source has no text there.
  const std::vector<int> sourceSlotOf = source ? source->FileOrder() : std::vector<int>();
  lxw_row_t row = 1;
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    std::vector<std::string> fields = {std::to_string(t.OrigIndex), ToCellText(t.Key, codePage), ToCellText(t.Text, codePage)};
    if (source) {
      // The bound is tested before the lookup: index 12 against a source with 10 texts gives -1
      // and so an empty source cell.
      const int at = t.OrigIndex < source->TextCount ? sourceSlotOf[t.OrigIndex] : -1;
      fields.push_back(at >= 0 ? ToCellText(source->Texts[at].Text, extras.SourceCodePageOr(codePage)) : std::string());
      fields.emplace_back();  // Notiz, left without a cell
    }
    for (const auto& c : extras.Context) fields.push_back(ToCellText(ContextText(c, t.OrigIndex), c.CodePage));
    // Budgets are looked up by original index, so a list that is not empty must reach as far as
    // the highest index exported.
    if (!extras.Budgets.empty()) fields.push_back(BudgetText(extras.Budgets[t.OrigIndex]));
    if (!extras.Glossary.empty()) fields.push_back(extras.GlossaryOf(t.OrigIndex));
    fields.push_back(StartRecord(t.Text));
    for (lxw_col_t c = 0; c < fields.size(); ++c) {
      // With a source the columns are index, key, text, source, Notiz, so Notiz is 4. Without one,
      // column 4 may hold something else and must be written. The skipped cell still takes the
      // column's text format set above.
      if (source && c == 4) continue;  // Notiz
      const lxw_error e = worksheet_write_string(sheet, row, c, fields[c].c_str(), cell);
      if (e != LXW_NO_ERROR) {
        TFormatErrorFacts f = FormatFacts(TFormatErrorKind::CellNotWritten);
        f.File = path;
        // Rows count from 0 here and from 1 in the sheet: the first text, in row 1 below the
        // heading, is reported in sheet row 2.
        f.Cell = ColumnName(static_cast<int>(c)) + std::to_string(row + 1);
        f.Detail = lxw_strerror(e);
        throw EPlacedError(std::move(f));
      }
    }
    ++row;
  }
  // The closer is disarmed first, because the close below frees the book and a second close would
  // use freed memory. This close is made by hand since its result is needed: a failure to write
  // the file shows up only here.
  closer.book = nullptr;
  const lxw_error e = workbook_close(book);
  if (e != LXW_NO_ERROR) fail(TFormatErrorKind::CannotWrite, lxw_strerror(e));
}

}  // namespace

// The file is built under the name that WriteOutputFileByName hands to the callback, which need
// not be the name asked for.
void WriteXlsx(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
               const TTextTable* source, const TCodePage& codePage, const TExportExtras& extras,
               const std::string& code) {
  // Refused before the file exists: a workbook with a cut text would import as that cut text.
  RefuseOverlongCells(path, table, slots, source, codePage);
  try {
    WriteOutputFileByName(
        path, [&](const std::string& file) { WriteXlsxFile(file, table, slots, source, codePage, extras, code); });
  } catch (const EPlacedError& e) {
    // The writer names the temporary it wrote.
    TFormatErrorFacts f = e.Facts();
    // Only the file name is replaced; the kind, the cell and the detail of the error stay as they
    // were raised. Exceptions of other types pass through unchanged.
    f.File = path;
    throw EPlacedError(std::move(f));
  }
}

}  // namespace vorlix::formats
