#pragma once
// CSV as RFC 4180 has it: the writer quotes only where a field needs it,
// the reader is libcsv with line numbers for every record.

#include "codepage/codepage.h"
#include "exchange/changes.h"

#include <functional>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// Copies a run of a field's bytes into the CSV text. It may convert them (to
// UTF-8, say) but must leave ASCII bytes as they are: the quoting is decided
// on the bytes before.
using TAppendBytes = std::function<void(std::string& out, std::string_view bytes)>;
inline void AppendBytes(std::string& out, std::string_view bytes) { out += bytes; }

// Appends a field to `out`, quoted when it holds the separator, a double
// quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view value, char separator = ',',
                    const TAppendBytes& append = AppendBytes);

// One record of fields, ended by CRLF.
std::string CsvRecord(const std::vector<std::string>& fields, char separator = ',');

// The byte-order mark spreadsheet programs put before UTF-8.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// The byte-order marks of UTF-16, little- and big-endian (Excel's and
// LibreOffice's "Unicode" text).
inline constexpr std::string_view Utf16LeBom = "\xFF\xFE";
inline constexpr std::string_view Utf16BeBom = "\xFE\xFF";

// How a CSV file is encoded: UTF-8 or UTF-16 told by its mark (nothing),
// or the single-byte encoding a spreadsheet saved it in: a Windows code
// page as "ANSI" (--encoding windows-1250), or one of the ISO-8859 family
// or KOI8 (TCodePage::FileEncodings).
using TCsvEncoding = std::optional<TCodePage>;

// A CSV file's bytes as UTF-8 text: a UTF-16 file (by its mark) is
// converted, a leading UTF-8 mark dropped, a single-byte encoding
// converted. Raises EPlacedError with the line: for broken UTF-8, naming
// the option that reads the file in the encoding whose letters its bytes
// form (LikeliestEncoding); for a mark or for valid UTF-8 with letters
// beyond ASCII under a single-byte `encoding`; for a byte the encoding
// leaves undefined; for broken UTF-16.
std::string CsvInputText(std::string bytes, const TCsvEncoding& encoding, const TCodePage& codePage);

// Of `codePage` (the run's) and the ISO and KOI8 encodings of its script,
// the one in which the bytes beyond ASCII form the most letters and the
// fewest control characters; `codePage` unless another is clearly better.
// ISO-8859-2 and Windows-1250, say, differ in ą ś ź Ą Ś Ź.
TCodePage LikeliestEncoding(std::string_view bytes, const TCodePage& codePage);

// UTF-16 (without its mark) to UTF-8. Raises EPlacedError with the line of
// a half unit or a lone surrogate.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The separator of a CSV text, told by its header line: a tab when that
// line holds more tabs than semicolons and commas (Excel's "Unicode text"),
// ';' when it holds more semicolons than commas (as German spreadsheets
// save), else ','.
char DetectSeparator(std::string_view text);

// All records of a CSV text. Raises EPlacedError naming the line of a damaged quote.
std::vector<TRecord> ParseCsv(std::string_view text, char separator = ',');

}  // namespace vorlix::formats
