/*
 * Writes the header and then a record for each slot in the order of `slots`, reusing one string as
 * the buffer. Keys and texts are converted to UTF-8 on the way, but the start record is taken of
 * the unconverted bytes in `start`.
 */
#include "exchange/tablecsv.h"

#include "exchange/csv.h"
#include "codepage/codepage.h"
#include "exchange/startrecord.h"

#include <string>

namespace vorlix::formats {

void WriteCsv(std::ostream& to, const TTextTable& table, const std::vector<int>& slots, bool excel,
              const TTextTable& start, const TCodePage& codePage, const TExportExtras& extras) {
  const char sep = excel ? ';' : ',';
  // Maps an entry's OrigIndex to its slot in `start`, whose slots may be ordered differently from
  // those of `table`.
  const std::vector<int> startSlotOf = start.FileOrder();
  std::string record = excel ? std::string(Utf8Bom) : std::string();
  std::vector<std::string> header = {"index", "key", "text"};
  for (const auto& c : extras.Context) header.push_back(Cp1252ToUtf8(c.Code));
  header.emplace_back(StartColumn);
  record += CsvRecord(header, sep);
  to.write(record.data(), static_cast<std::streamsize>(record.size()));
  const auto utf8 = [&codePage](std::string& out, std::string_view bytes) { codePage.AppendUtf8(out, bytes); };
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    record = std::to_string(t.OrigIndex);
    record += sep;
    AppendCsvField(record, t.Key, sep, utf8);
    record += sep;
    AppendCsvField(record, t.Text, sep, utf8);
    for (const auto& c : extras.Context) {
      record += sep;
      // Context texts are converted from the code page of their own language, not from `codePage`.
      AppendCsvField(record, ContextText(c, t.OrigIndex), sep,
                     [&c](std::string& out, std::string_view bytes) { c.CodePage.AppendUtf8(out, bytes); });
    }
    record += sep;
    // An entry beyond the end of `start` gets an empty field; the separator is already written, so
    // the number of columns stays the same.
    if (t.OrigIndex < start.TextCount) record += StartRecord(start.Texts[startSlotOf[t.OrigIndex]].Text);
    record += "\r\n";
    to.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
}

}  // namespace vorlix::formats
