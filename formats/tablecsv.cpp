/*
 * Writes the chosen entries as CSV: a header, then one record per slot in the order of `slots`,
 * converted from Windows-1252 to UTF-8. Each record ends with a column that StartRecord derives
 * from the same entry's text in `start`.
 */
#include "formats/tablecsv.h"

#include "formats/csv.h"
#include "formats/startrecord.h"
#include "install/codepage.h"

#include <string>

namespace vorlix::formats {

void WriteCsv(std::ostream& to, const TTextTable& table, const std::vector<int>& slots, bool excel,
              const TTextTable& start, const TExportExtras& extras) {
  const char sep = excel ? ';' : ',';
  // Indexed by an entry's OrigIndex, it gives the slot in `start`, whose order may differ from the
  // table's.
  const std::vector<int> startSlotOf = start.FileOrder();
  std::string record = excel ? std::string(Utf8Bom) : std::string();
  std::vector<std::string> header = {"index", "key", "text"};
  for (const auto& c : extras.Context) header.push_back(Cp1252ToUtf8(c.Code));
  header.emplace_back(StartColumn);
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
    record += sep;
    // An entry beyond the end of `start` leaves this field empty; its separator is already
    // written, so the column count stays the same.
    if (t.OrigIndex < start.TextCount) record += StartRecord(start.Texts[startSlotOf[t.OrigIndex]].Text);
    record += "\r\n";
    to.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
}

}  // namespace vorlix::formats
