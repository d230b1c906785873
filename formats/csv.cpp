/*
 * Turns fields into CSV text and CSV bytes back into records. Reading goes in steps, each taking
 * what the one before gives: CsvInputText makes UTF-8 of the raw bytes, DetectSeparator looks at
 * the header line, and ParseCsv feeds the text to libcsv line by line. The callbacks OnField and
 * OnRecord collect the records in one TParseState, whose line counter ParseCsv moves on, so that
 * records and errors can name their line.
 */
#include "formats/csv.h"

#include "formats/limits.h"
#include "formats/numbertext.h"
#include "formats/placederror.h"
#include "codepage/codepage.h"

#include <csv.h>

#include <algorithm>
#include <memory>
#include <new>

namespace vorlix::formats {

// The value a"b comes out as "a""b". The quotes added here go straight to `out`; only the field's
// own bytes pass through `append`, which is why a conversion there must leave ASCII alone.
void AppendCsvField(std::string& out, std::string_view value, char separator, const TAppendBytes& append) {
  const auto special = [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; };
  if (std::none_of(value.begin(), value.end(), special)) {
    append(out, value);
    return;
  }
  out += '"';
  // Each double quote doubled: the runs between them copied whole.
  for (std::size_t from = 0;;) {
    const std::size_t quote = value.find('"', from);
    // On the last run `quote` is npos and the count far too large; substr cuts it at the end of
    // the value.
    append(out, value.substr(from, quote - from));
    if (quote == std::string_view::npos) break;
    out += "\"\"";
    from = quote + 1;
  }
  out += '"';
}

std::string CsvRecord(const std::vector<std::string>& fields, char separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += separator;
    AppendCsvField(out, fields[i], separator);
  }
  out += "\r\n";
  return out;
}

std::string CsvInputText(std::string bytes, const TCsvEncoding& encoding, const TCodePage& codePage) {
  const bool bom = std::string_view(bytes).substr(0, Utf8Bom.size()) == Utf8Bom;
  if (encoding) {
    // A mark that only UTF-8 has: reading it in a code page would garble every letter beyond ASCII.
    if (bom)
      throw EPlacedError("Die Datei beginnt mit der UTF-8-Kennung (BOM), ist also UTF-8; "
                         "bitte ohne --encoding " + LowerAscii(encoding->Name()) + " einlesen");
    return encoding->ToUtf8(bytes);
  }
  if (bom) bytes.erase(0, Utf8Bom.size());
  if (const auto broken = FirstBrokenUtf8(bytes)) {
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*broken), '\n');
    throw EPlacedError("kein gültiges UTF-8. Wurde die Datei in " + codePage.Name() +
                           " gespeichert (wie Excel es als \"ANSI\" tut)? Dann mit --encoding " +
                           LowerAscii(codePage.Name()) + " einlesen",
                       static_cast<int>(line));
  }
  return bytes;
}

char DetectSeparator(std::string_view text) {
  const std::string_view header = text.substr(0, text.find('\n'));
  const auto semicolons = std::count(header.begin(), header.end(), ';');
  const auto commas = std::count(header.begin(), header.end(), ',');
  return semicolons > commas ? ';' : ',';
}

namespace {

struct TParseState {
  std::vector<TRecord> records;
  TRecord current;
  int line = 1;  // the line being fed
};

void OnField(void* data, std::size_t len, void* user) {
  auto& st = *static_cast<TParseState*>(user);
  std::string field(static_cast<const char*>(data), data ? len : 0);
  if (st.current.Fields.empty()) {
    // A quoted first field may span lines: the record began before them.
    st.current.Line = st.line - static_cast<int>(std::count(field.begin(), field.end(), '\n'));
  }
  st.current.Fields.push_back(std::move(field));
}

void OnRecord(int, void* user) {
  auto& st = *static_cast<TParseState*>(user);
  st.records.push_back(std::move(st.current));
  // The record was moved from, so it is reset: empty Fields are how OnField knows that a new
  // record starts.
  st.current = {};
}

int NoSpaces(unsigned char) { return 0; }  // keep every blank of a field

}  // namespace

std::vector<TRecord> ParseCsv(std::string_view text, char separator) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  // Set up only after csv_init succeeded. It frees what libcsv allocated, also when an error is
  // thrown below; the parser itself lives on the stack.
  std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  csv_set_space_func(&parser, NoSpaces);

  TParseState st;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The LF is fed with its line and counted only afterwards, so the callbacks see the number of
    // the line they are in.
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::size_t len = end - pos;
    if (csv_parse(&parser, text.data() + pos, len, OnField, OnRecord, &st) != len)
      throw EPlacedError("fehlerhaftes CSV (ein Anführungszeichen steht an falscher Stelle)", st.line);
    // Each entry may be named once: more records cannot all be right.
    if (static_cast<int>(st.records.size()) > MaxRecords)
      throw EPlacedError("mehr Datensätze, als eine Sprache Einträge haben kann (höchstens " + CountText(MaxTexts) +
                             " und die Kopfzeile)",
                         st.records.back().Line);
    pos = end;
    if (text[end - 1] == '\n') ++st.line;
  }
  // A last record without a line break reaches the callbacks only here. For an open quote the
  // error names the line where the text ends, not where the quote began.
  if (csv_fini(&parser, OnField, OnRecord, &st) != 0)
    throw EPlacedError("Anführungszeichen nicht geschlossen", st.line);
  return std::move(st.records);
}

}  // namespace vorlix::formats
