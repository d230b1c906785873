#include "formats/tablecsv.h"

#include "formats/csv.h"
#include "install/codepage.h"

#include <string>

namespace vorlix::formats {

void WriteCsv(std::ostream& to, const TTextTable& table, const std::vector<int>& slots, bool excel,
              const TExportExtras& extras) {
  const char sep = excel ? ';' : ',';
  std::string record = excel ? std::string(Utf8Bom) : std::string();
  std::vector<std::string> header = {"index", "key", "text"};
  for (const auto& c : extras.Context) header.push_back(Cp1252ToUtf8(c.Code));
  record += CsvRecord(header, sep);
  to.write(record.data(), static_cast<std::streamsize>(record.size()));
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    record = std::to_string(t.OrigIndex);
    record += sep;
    AppendCsvField(record, t.Key, sep, AppendCp1252AsUtf8);
    record += sep;
    AppendCsvField(record, t.Text, sep, AppendCp1252AsUtf8);
    for (const auto& c : extras.Context) {
      record += sep;
      AppendCsvField(record, ContextText(c, t.OrigIndex), sep, AppendCp1252AsUtf8);
    }
    record += "\r\n";
    to.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
}

}  // namespace vorlix::formats
