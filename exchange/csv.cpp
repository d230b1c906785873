#include "exchange/csv.h"

#include "exchange/limits.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "codepage/codepage.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace vorlix::formats {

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

namespace {

int LineAt(std::string_view bytes, std::size_t position) {
  position = std::min(position, bytes.size());
  return static_cast<int>(1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

// Capital letters of the scripts of these encodings (Latin-1, Latin
// Extended-A, Greek, Cyrillic): encodings of one script (KOI8-R and
// Windows-1251) differ mostly in which half holds the small letters.
bool IsCapital(char32_t c) {
  if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
  if (c >= 0x0100 && c <= 0x017F) return c == 0x0178 || (c < 0x0138 ? c % 2 == 0 : c > 0x0138 && c < 0x0149 ? c % 2 == 1 : c % 2 == 0 && c != 0x0138);
  if (c >= 0x0386 && c <= 0x03AB) return true;
  if (c >= 0x0400 && c <= 0x042F) return true;
  return false;
}

// What a character is worth as evidence that a file's bytes were meant in
// an encoding: a small letter counts most for it (texts are mostly small
// letters), a capital less, a sign or mark for nothing, a control, an
// undefined byte or a private character against it.
int Evidence(char32_t c) {
  const int letter = IsCapital(c) ? 1 : 2;
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF)) return -2;
  if (c < 0x80) return 0;
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA ? letter : 0;  // signs of Latin-1, but ª µ º
  if (c == 0xD7 || c == 0xF7) return 0;                             // × ÷
  if (c >= 0x02B0 && c <= 0x02FF) return 0;                         // spacing accents: ˇ ˘ ˛ ˝ ˙
  if (c == 0x037E || c == 0x0384 || c == 0x0385 || c == 0x0387 || c == 0x0482) return 0;
  if (c == 0x05BE || c == 0x05C0 || c == 0x05C3 || c == 0x05F3 || c == 0x05F4) return 0;
  if (c == 0x060C || c == 0x061B || c == 0x061F || (c >= 0x0660 && c <= 0x066D)) return 0;
  if (c == 0x0E3F || (c >= 0x0E50 && c <= 0x0E5B)) return 0;
  if (c >= 0x2000 && c <= 0x2BFF) return 0;  // punctuation, currency, symbols, box drawing
  return letter;
}

// The encodings a file of a run in `codePage` may have been saved in
// instead: the ISO and KOI8 encodings of the same script (a spreadsheet on
// Linux offers those).
std::vector<std::string_view> SiblingNames(int windowsNumber) {
  switch (windowsNumber) {
    case 874: return {"ISO-8859-11"};
    case 1250: return {"ISO-8859-2", "ISO-8859-16"};
    case 1251: return {"KOI8-R", "KOI8-U", "ISO-8859-5"};
    case 1252: return {"ISO-8859-15", "ISO-8859-1"};
    case 1253: return {"ISO-8859-7"};
    case 1254: return {"ISO-8859-9"};
    case 1255: return {"ISO-8859-8"};
    case 1256: return {"ISO-8859-6"};
    case 1257: return {"ISO-8859-13", "ISO-8859-4"};
    default: return {};
  }
}

}  // namespace

TCodePage LikeliestEncoding(std::string_view bytes, const TCodePage& codePage) {
  std::vector<TCodePage> candidates = {codePage};
  for (const auto name : SiblingNames(codePage.Number()))
    if (const auto e = TCodePage::FindFileEncoding(name)) candidates.push_back(*e);
  std::array<long long, 256> counts{};
  for (const char c : bytes) ++counts[static_cast<unsigned char>(c)];
  TCodePage best = codePage;
  long long bestScore = 0;
  bool first = true;
  for (const auto& e : candidates) {
    long long score = 0;
    for (int b = 0x80; b < 256; ++b)
      if (counts[b]) score += counts[b] * Evidence(e.ToUnicode(static_cast<unsigned char>(b)));
    // Only a clearly better reading replaces the run's code page.
    if (first || score > bestScore) best = e, bestScore = score;
    first = false;
  }
  return best;
}

std::string CsvInputText(std::string bytes, const TCsvEncoding& encoding, const TCodePage& codePage) {
  const std::string_view view = bytes;
  const bool bom = view.substr(0, Utf8Bom.size()) == Utf8Bom;
  const bool utf16 = view.starts_with(Utf16LeBom) || view.starts_with(Utf16BeBom);
  if (encoding) {
    // A mark that only Unicode has: reading it in a code page would garble every letter beyond ASCII.
    if (bom || utf16) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::CsvBomWithEncoding);
      f.Name = encoding->Name();
      f.Detail = bom ? "UTF-8" : "UTF-16";
      throw EPlacedError(std::move(f));
    }
    // Valid UTF-8 with letters beyond ASCII is almost never text of a
    // single-byte encoding: there two letters would have to stand in the
    // very order UTF-8 puts its bytes, in every place.
    if (!FirstBrokenUtf8(bytes)) {
      const auto multi = std::find_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
      if (multi != bytes.end()) {
        const auto at = static_cast<std::size_t>(multi - bytes.begin());
        std::size_t end = at + 1;
        while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
        TFormatErrorFacts f = FormatFacts(TFormatErrorKind::CsvUtf8WithEncoding, LineAt(bytes, at));
        f.Name = encoding->Name();
        f.Detail = bytes.substr(at, end - at);
        throw EPlacedError(std::move(f));
      }
    }
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      const auto b = static_cast<unsigned char>(bytes[k]);
      if (!encoding->IsWindows() && !encoding->Defined(b)) {
        TFormatErrorFacts f = FormatFacts(TFormatErrorKind::CsvUndefinedByte, LineAt(bytes, k));
        f.Name = encoding->Name();
        f.Value = b;
        throw EPlacedError(std::move(f));
      }
    }
    return encoding->ToUtf8(bytes);
  }
  if (utf16) return Utf16ToUtf8(view.substr(2), view.starts_with(Utf16BeBom));
  if (bom) bytes.erase(0, Utf8Bom.size());
  if (const auto broken = FirstBrokenUtf8(bytes)) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::CsvNotUtf8, LineAt(bytes, *broken));
    f.Name = LikeliestEncoding(bytes, codePage).Name();
    throw EPlacedError(std::move(f));
  }
  return bytes;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  int line = 1;
  const auto broken = [&line] { throw EPlacedError(FormatFacts(TFormatErrorKind::CsvBrokenUtf16, line)); };
  const auto unit = [&](std::size_t k) {
    const auto a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t k = 0; k < bytes.size(); k += 2) {
    if (k + 1 >= bytes.size()) broken();
    char32_t c = unit(k);
    if (c >= 0xDC00 && c <= 0xDFFF) broken();
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (k + 3 >= bytes.size()) broken();
      const char32_t low = unit(k + 2);
      if (low < 0xDC00 || low > 0xDFFF) broken();
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      k += 2;
    }
    if (c == '\n') ++line;
    AppendCodePointUtf8(out, c);
  }
  return out;
}

char DetectSeparator(std::string_view text) {
  const std::string_view header = text.substr(0, text.find('\n'));
  const auto semicolons = std::count(header.begin(), header.end(), ';');
  const auto commas = std::count(header.begin(), header.end(), ',');
  const auto tabs = std::count(header.begin(), header.end(), '\t');
  if (tabs > semicolons && tabs > commas) return '\t';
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
  st.current = {};
}

int NoSpaces(unsigned char) { return 0; }  // keep every blank of a field

}  // namespace

std::vector<TRecord> ParseCsv(std::string_view text, char separator) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  csv_set_space_func(&parser, NoSpaces);

  TParseState st;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::size_t len = end - pos;
    if (csv_parse(&parser, text.data() + pos, len, OnField, OnRecord, &st) != len)
      throw EPlacedError(FormatFacts(TFormatErrorKind::CsvQuoteMisplaced, st.line));
    // Each entry may be named once: more records cannot all be right.
    if (static_cast<int>(st.records.size()) > MaxRecords) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::TooManyRecords, st.records.back().Line);
      f.Limit = MaxTexts;
      throw EPlacedError(std::move(f));
    }
    pos = end;
    if (text[end - 1] == '\n') ++st.line;
  }
  if (csv_fini(&parser, OnField, OnRecord, &st) != 0)
    throw EPlacedError(FormatFacts(TFormatErrorKind::CsvQuoteOpen, st.line));
  return std::move(st.records);
}

}  // namespace vorlix::formats
