#include "formats/tablecsv.h"

#include "formats/csv.h"
#include "formats/startrecord.h"
#include "install/codepage.h"

#include <string>

namespace vorlix::formats {

void WriteCsv(std::ostream& to, const TTextTable& table, const std::vector<int>& slots, bool excel,
              const TTextTable& start) {
  const char sep = excel ? ';' : ',';
  const std::vector<int> startSlotOf = start.FileOrder();
  std::string record = excel ? std::string(Utf8Bom) : std::string();
  record += CsvRecord({"index", "key", "text", std::string(StartColumn)}, sep);
  to.write(record.data(), static_cast<std::streamsize>(record.size()));
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    record = std::to_string(t.OrigIndex);
    record += sep;
    AppendCsvField(record, t.Key, sep, AppendCp1252AsUtf8);
    record += sep;
    AppendCsvField(record, t.Text, sep, AppendCp1252AsUtf8);
    record += sep;
    if (t.OrigIndex < start.TextCount) record += StartRecord(start.Texts[startSlotOf[t.OrigIndex]].Text);
    record += "\r\n";
    to.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
}

}  // namespace vorlix::formats
