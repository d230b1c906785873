#pragma once
// CSV as RFC 4180 has it: the writer quotes only where a field needs it,
// the reader is libcsv with line numbers for every record.

#include "formats/changes.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// Copies a run of a field's bytes into the CSV text. It may convert them (to
// UTF-8, say) but must leave ASCII bytes as they are: the quoting is decided
// on the bytes before.
using TAppendBytes = void (*)(std::string& out, std::string_view bytes);
inline void AppendBytes(std::string& out, std::string_view bytes) { out += bytes; }

// Appends a field to `out`, quoted when it holds the separator, a double
// quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view value, char separator = ',',
                    TAppendBytes append = AppendBytes);

// One record of fields, ended by CRLF.
std::string CsvRecord(const std::vector<std::string>& fields, char separator = ',');

// The byte-order mark spreadsheet programs put before UTF-8.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

enum class TCsvEncoding { Utf8, Windows1252 };

// A CSV file's bytes as UTF-8 text: a leading byte-order mark is dropped and
// Windows-1252 converted. Raises EPlacedError naming the line of broken UTF-8
// and the option that reads the file as Windows-1252.
std::string CsvInputText(std::string bytes, TCsvEncoding encoding);

// The separator of a CSV text, told by its header line: ';' when that line
// holds more semicolons than commas (as German spreadsheets save), else ','.
char DetectSeparator(std::string_view text);

// All records of a CSV text. Raises EPlacedError naming the line of a damaged quote.
std::vector<TRecord> ParseCsv(std::string_view text, char separator = ',');

}  // namespace vorlix::formats
