#pragma once
// CSV as RFC 4180 has it: the writer quotes only where a field needs it,
// the reader is libcsv with line numbers for every record.

#include "codepage/codepage.h"
#include "formats/changes.h"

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

// How a CSV file is encoded: UTF-8 (nothing), or the code page a
// spreadsheet saved it in as "ANSI" (--encoding windows-1250).
using TCsvEncoding = std::optional<TCodePage>;

// A CSV file's bytes as UTF-8 text: a leading byte-order mark is dropped and
// a code page converted. Raises EPlacedError naming the line of broken UTF-8
// and the option that reads the file in `codePage`, the one of the run.
std::string CsvInputText(std::string bytes, const TCsvEncoding& encoding, const TCodePage& codePage);

// The separator of a CSV text, told by its header line: ';' when that line
// holds more semicolons than commas (as German spreadsheets save), else ','.
char DetectSeparator(std::string_view text);

// All records of a CSV text. Raises EPlacedError naming the line of a damaged quote.
std::vector<TRecord> ParseCsv(std::string_view text, char separator = ',');

}  // namespace vorlix::formats
