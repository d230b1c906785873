#pragma once
// CSV as RFC 4180 has it: the writer quotes only where a field needs it,
// the reader is libcsv with line numbers for every record.

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::cli {

// A field, quoted when it holds the separator, a double quote, CR or LF.
std::string CsvField(std::string_view value, char separator = ',');

// One record of fields, ended by CRLF.
std::string CsvRecord(const std::vector<std::string>& fields, char separator = ',');

struct TCsvRecord {
  int Line = 0;  // where the record begins, counted from 1
  std::vector<std::string> Fields;
};

// All records of a CSV text. Raises ECliError naming the line of a damaged quote.
std::vector<TCsvRecord> ParseCsv(std::string_view text, char separator = ',');

}  // namespace vorlix::cli
