#pragma once
// Workbooks for spreadsheet programs: .xlsx written with libxlsxwriter,
// .xlsx and .ods read with zlib and expat. Every cell is a string in the text
// number format "@", so that no spreadsheet turns "007" into 7 or "1/2"
// into a date.

#include "codepage/codepage.h"
#include "exchange/cells.h"
#include "exchange/changes.h"
#include "exchange/exportextras.h"
#include "text/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// A game text as a workbook cell holds it, and back (both UTF-8 on the cell
// side). Control bytes other than LF become the control pictures
// U+2401..U+241F as in PO, TAB too (spreadsheets drop a TAB in a cell). A
// text whose breaks are all CR LF is written with LF, the break every
// spreadsheet keeps (the import's line-break rule puts the CR back); any
// other CR is written as U+240D, so that it arrives exactly. A text of line
// breaks alone is written as pictures, LF too: .ods keeps it as empty
// paragraphs, which its reader takes for an empty cell. A space at the
// start of a line or after another space becomes U+2420: .ods stores such
// spaces as markup that other readers drop. No Windows code page has these
// pictures, so the mapping loses nothing.
std::string ToCellText(std::string_view bytes, const TCodePage& codePage);
std::string FromCellText(std::string_view utf8);

// A cell of a spreadsheet holds at most this many characters.
inline constexpr std::size_t MaxCellCharacters = 32767;
// The characters a game text takes in a cell (after ToCellText).
// (after ToCellText; the same in every code page, each byte one character).
std::size_t CellCharacters(std::string_view bytes);
// Raises EPlacedError naming `path` and the entry's key when a cell of the
// workbook WriteXlsx would write holds more than MaxCellCharacters.
void RefuseOverlongCells(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
                         const TTextTable* source, const TCodePage& codePage);

// The document property naming the language a workbook holds.
inline constexpr char LanguageProperty[] = "Vorlix-Language";

// Writes the slots of `table` to an .xlsx file: columns index, key, text —
// with a source table also "source", its text of the same entry, and an
// empty "Notiz" column for the translator; then a column per context
// language of `extras` and one of the budget, each headed "… (nicht
// importiert)", which import passes over; and last, hidden, "start": the
// record of the text each entry starts from (startrecord.h). Texts are turned
// from `codePage`, which the workbook records as its document property
// Vorlix-Codepage; `code`, the language, is recorded as the document
// property LanguageProperty. The
// limits of a cell are checked first; the file is written through a
// temporary in its folder and renamed into place when complete. Raises
// EPlacedError naming the file, or EFileError.
void WriteXlsx(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
               const TTextTable* source, const TCodePage& codePage, const TExportExtras& extras = {},
               const std::string& code = {});

enum class TWorkbookKind { Xlsx, Ods };

// The rows of the first sheet of a workbook as records (Line = the row's
// number), every cell through FromCellText; rows without any cell are left
// out. A cell in a column of the header row that the file holds as a number,
// a date, a truth value or a formula is refused with its row and column
// (EImportProblems, listing every such cell), a workbook whose document
// property records another code page than `codePage` as a whole.
// The archive is checked and its properties read once, for both.
struct TWorkbookContents {
  std::vector<TRecord> Records;
  std::string Language;  // the code the document property LanguageProperty names (Windows-1252), or ""
};
TWorkbookContents ReadWorkbook(std::string_view bytes, TWorkbookKind kind, const TCodePage& codePage);

}  // namespace vorlix::formats
