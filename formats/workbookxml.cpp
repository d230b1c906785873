/*
 * Reads the first sheet of an .xlsx or .ods workbook into a grid of cells, and single custom
 * properties out of a document's XML. ParseXml runs expat and passes elements and text to a
 * handler, which keeps its state between calls and holds the result afterwards. An .xlsx takes
 * several parses in a fixed order: relationships lead to the workbook, then to its sheet and
 * shared strings, and the strings must be complete before the sheet is read. An .ods needs one
 * parse. Both sheet readers store through TCells, which enforces the limits on position, cell
 * count and text size; refusals are raised as EPlacedError.
 */
#include "formats/workbookxml.h"

#include "formats/limits.h"
#include "formats/numbertext.h"
#include "formats/placederror.h"
#include "formats/workbook.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace vorlix::formats {

namespace {

// Raised from inside the reader when a bound is passed or the file is damaged.
[[noreturn]] void Refuse(const std::string& text) { throw EPlacedError(text); }

// ---------------------------------------------------------------------------
// expat, with the names of elements and attributes by their local part.

using TAttributes = const XML_Char**;

// The parser joins namespace and local name with '|', so "urn:x|row" gives "row"; a name without a
// namespace is returned whole. The last bar counts, as a namespace may contain one itself. The
// view points into expat's memory and holds only during the callback.
std::string_view LocalName(const XML_Char* name) {
  const std::string_view n(name);
  const auto bar = n.rfind('|');
  return bar == std::string_view::npos ? n : n.substr(bar + 1);
}

// expat passes names and values in turn, ended by a null pointer. The first attribute with the
// local name wins whatever its namespace, so "r:id" is found as "id".
std::optional<std::string_view> Attribute(TAttributes attributes, std::string_view local) {
  for (; *attributes; attributes += 2)
    if (LocalName(attributes[0]) == local) return std::string_view(attributes[1]);
  return std::nullopt;
}

class TXmlHandler {
public:
  // Names arrive without their namespace. expat may deliver one run of text in several pieces, so
  // a handler has to append in Text, and has to copy whatever it keeps beyond the call.
  virtual ~TXmlHandler() = default;
  virtual void Start(std::string_view name, TAttributes attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view) {}
};

struct TXmlRun {
  XML_Parser Parser;
  TXmlHandler& Handler;
  // The first exception a handler raised; once set, Guarded runs no further handler code.
  std::exception_ptr Error;
  bool Doctype = false;
};

// Callbacks run inside expat's C code: what they raise waits there until expat has returned.
template <typename F>
void Guarded(void* data, F&& f) {
  auto& run = *static_cast<TXmlRun*>(data);
  // expat may still make a few callbacks after it was told to stop, such as the end of an empty
  // element; they must not touch a handler that has already failed.
  if (run.Error) return;
  try {
    f(run);
  } catch (...) {
    run.Error = std::current_exception();
    XML_StopParser(run.Parser, XML_FALSE);
  }
}

// Returns only when the whole document was read without error; otherwise it throws. The strings
// member and fail serve the messages alone.
void ParseXml(std::string_view xml, const std::string& member, const std::string& fail, TXmlHandler& handler) {
  const XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
  if (!parser) Refuse(fail + "für das XML von " + member + " fehlt der Speicher");
  // Frees the parser on the throwing paths too; the error position has to be read from it before
  // that.
  struct TFree {
    XML_Parser p;
    ~TFree() { XML_ParserFree(p); }
  } free{parser};
  TXmlRun run{parser, handler, nullptr};
  XML_SetUserData(parser, &run);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        Guarded(data, [&](TXmlRun& r) { r.Handler.Start(LocalName(name), attributes); });
      },
      [](void* data, const XML_Char* name) { Guarded(data, [&](TXmlRun& r) { r.Handler.End(LocalName(name)); }); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
    Guarded(data, [&](TXmlRun& r) { r.Handler.Text(std::string_view(s, static_cast<std::size_t>(length))); });
  });
  // No workbook needs a document type; without one no entity can be declared.
  XML_SetStartDoctypeDeclHandler(parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& r = *static_cast<TXmlRun*>(data);
    // Stopping the parser only yields a general error status, so the flag keeps the real reason
    // for the check after the loop.
    r.Doctype = true;
    XML_StopParser(r.Parser, XML_FALSE);
  });
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

  // XML_Parse takes its length as an int, hence pieces of 1 MiB: 2.5 MiB go in as 1, 1 and 0.5,
  // the last one flagged as final. The loop body runs once even for empty input, so that expat
  // reports the missing root element.
  constexpr std::size_t Piece = 1 << 20;
  std::size_t at = 0;
  XML_Status status = XML_STATUS_OK;
  do {
    const std::size_t n = std::min(Piece, xml.size() - at);
    status = XML_Parse(parser, xml.data() + at, static_cast<int>(n), at + n == xml.size());
    at += n;
  } while (status == XML_STATUS_OK && at < xml.size());
  // A handler's exception and a document type both stop the parser and leave an error status as
  // well, so they are reported before the general XML errors.
  if (run.Error) std::rethrow_exception(run.Error);
  if (run.Doctype) Refuse(fail + member + " enthält eine Dokumenttyp-Deklaration");
  if (status == XML_STATUS_OK) return;
  const XML_Error code = XML_GetErrorCode(parser);
  // expat counts lines from 1 but columns from 0, hence the added 1 for the column only.
  const auto line = std::to_string(XML_GetCurrentLineNumber(parser)),
             column = std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
  if (code == XML_ERROR_UNDEFINED_ENTITY) {
    // The byte index should point at the '&' of the entity. Up to 16 bytes are taken and cut after
    // the semicolon, so "&nbsp; und mehr" is shown as "&nbsp;". If the excerpt does not start with
    // '&', the message gives line and column instead.
    const auto byte = XML_GetCurrentByteIndex(parser);
    std::string shown = byte >= 0 && static_cast<std::size_t>(byte) < xml.size()
                            ? std::string(xml.substr(static_cast<std::size_t>(byte), 16))
                            : std::string();
    if (const auto semi = shown.find(';'); semi != std::string::npos) shown.resize(semi + 1);
    if (shown.starts_with('&'))
      Refuse(fail + member + " enthält die unbekannte XML-Entität \"" + shown +
             "\"; erlaubt sind nur &lt; &gt; &amp; &quot; &apos; und Zeichennummern");
    Refuse(fail + member + " enthält eine unbekannte XML-Entität (Zeile " + line + ", Spalte " + column + ")");
  }
  if (code == XML_ERROR_NO_MEMORY) Refuse(fail + "für das XML von " + member + " fehlt der Speicher");
  Refuse(fail + member + " ist kein fehlerfreies XML (Zeile " + line + ", Spalte " + column + ")");
}

// ---------------------------------------------------------------------------
// The cells of the first sheet, within a language's bounds.

class TCells {
public:
  // Keyed by row and column, both from 0; positions without content have no entry.
  TGrid Grid;

  // Stores a cell or overwrites an earlier one at the same position, unless that one is a formula.
  // The position is checked in 64 bits before it is narrowed to int.
  void Put(std::int64_t row, std::int64_t col, TCellKind kind, std::string_view text) {
    if (row < 0 || col < 0 || row >= MaxSheetRows || col >= MaxSheetColumns) Outside(row, col);
    const auto [it, added] = Grid.try_emplace({static_cast<int>(row), static_cast<int>(col)});
    TCell& cell = it->second;
    // An array formula's results arrive as values; their cells stay formulas.
    if (cell.Kind == TCellKind::Formula) return;
    if (added && static_cast<std::int64_t>(Grid.size()) > MaxCells) TooManyCells();
    // Only the difference counts: replacing 5 bytes of text with 8 adds 3. The sum has to stay
    // equal to the text held in the grid, since the bound is checked against it.
    textBytes_ += static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(cell.Text.size());
    RefuseMoreText(0);
    cell.Kind = kind;
    cell.Text = std::string(text);
  }

  // Raises when `more` bytes of text would pass the bound of all cells' text.
  void RefuseMoreText(std::int64_t more) const {
    // Also asked by the .ods reader before it extends a text still being collected, which
    // textBytes_ does not include yet.
    if (textBytes_ + more > MaxCellTextBytes)
      Refuse("die Zellen der ersten Tabelle halten zusammen mehr als " + SizeText(MaxCellTextBytes) +
             " Text, mehr als eine Sprache mit 4096 Einträgen braucht");
  }

  // Every cell of a range holds a formula; the range is cut to the sheet's bounds.
  void MarkFormulas(std::int64_t firstRow, std::int64_t firstCol, std::int64_t lastRow, std::int64_t lastCol) {
    // Unlike Put, a range reaching past the sheet's bounds is not refused but shortened; one lying
    // wholly outside marks nothing.
    firstRow = std::max<std::int64_t>(firstRow, 0);
    firstCol = std::max<std::int64_t>(firstCol, 0);
    lastRow = std::min<std::int64_t>(lastRow, MaxSheetRows - 1);
    lastCol = std::min<std::int64_t>(lastCol, MaxSheetColumns - 1);
    if (firstRow > lastRow || firstCol > lastCol) return;
    // Counts the area of each range even where ranges overlap, which bounds the work as well as
    // the cells. A1:B3 is rows 0 to 2 and columns 0 to 1, so 3 * 2 = 6.
    marked_ += (lastRow - firstRow + 1) * (lastCol - firstCol + 1);
    if (marked_ > MaxCells) TooManyCells();
    for (std::int64_t r = firstRow; r <= lastRow; ++r)
      for (std::int64_t c = firstCol; c <= lastCol; ++c) {
        const auto [it, added] = Grid.try_emplace({static_cast<int>(r), static_cast<int>(c)});
        if (added && static_cast<std::int64_t>(Grid.size()) > MaxCells) TooManyCells();
        // The cell loses its text, so its bytes leave the sum before the entry is replaced.
        textBytes_ -= static_cast<std::int64_t>(it->second.Text.size());
        it->second = {TCellKind::Formula, {}};
      }
  }

private:
  [[noreturn]] static void TooManyCells() {
    Refuse("die erste Tabelle hat mehr als " + CountText(MaxCells) +
           " Zellen mit Inhalt, mehr als eine Sprache mit 4096 Einträgen braucht");
  }

  [[noreturn]] static void Outside(std::int64_t row, std::int64_t col) {
    // The address is spelled out only while the numbers are real ones: a row that reached
    // CountCap, 2 to the 40th, or a column too large for a sensible name gives the general
    // wording.
    const std::string at = col >= 0 && col < (std::int64_t{1} << 20) && row >= 0 && row < (std::int64_t{1} << 40)
                               ? "Zelle " + ColumnName(static_cast<int>(col)) + std::to_string(row + 1)
                               : "Eine Zelle";
    Refuse(at + " liegt außerhalb des Bereichs, den eine Sprache braucht (höchstens " + CountText(MaxSheetRows) +
           " Zeilen und " + CountText(MaxSheetColumns) + " Spalten, A bis " + ColumnName(MaxSheetColumns - 1) + ")");
  }

  std::int64_t textBytes_ = 0;
  std::int64_t marked_ = 0;
};

[[noreturn]] void TooManyStrings() {
  Refuse("die Arbeitsmappe hat mehr als " + CountText(MaxStrings) +
         " Texte (Absätze), mehr als eine Sprache mit 4096 Einträgen braucht");
}

// Numbers of rows, columns and repeats stop counting far past any sheet: the cell is then refused as outside.
constexpr std::int64_t CountCap = std::int64_t{1} << 40;

// Accepts digits only: an empty string, a sign, a space or a decimal point gives nothing. Capping
// after each digit keeps n * 10 + 9 far inside 64 bits, however long the input is.
std::optional<std::int64_t> Number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::int64_t n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = std::min(n * 10 + (c - '0'), CountCap);
  }
  return n;
}

// A cell address as an .xlsx writes it ("B7", "$B$7"): column and row from
// 0; each part missing is nothing.
struct TAddress {
  std::optional<std::int64_t> Row, Col;
};

// Letters are digits in base 26 with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28, so column 27
// and row 11. "7" has a row only, and row 0 counts as missing. Lower-case letters are not read, so
// "b7" yields neither part.
TAddress ParseAddress(std::string_view a) {
  TAddress at;
  std::size_t k = 0;
  if (k < a.size() && a[k] == '$') ++k;
  std::int64_t col = 0;
  const std::size_t letters = k;
  for (; k < a.size() && a[k] >= 'A' && a[k] <= 'Z'; ++k) col = std::min(col * 26 + (a[k] - 'A' + 1), CountCap);
  if (k > letters) at.Col = col - 1;
  if (k < a.size() && a[k] == '$') ++k;
  if (const auto row = Number(a.substr(k)); row && *row > 0) at.Row = *row - 1;
  return at;
}

// ---------------------------------------------------------------------------
// .xlsx: relationships, workbook, shared strings, sheet.

// The target of one relationship: the one with the id, or else the first of
// a type ending in "/type".
class TRelationship final : public TXmlHandler {
public:
  // An empty id means a search by type. The slash put before the type makes the match cover a
  // whole last segment, whatever namespace comes before it.
  TRelationship(std::string_view id, std::string_view type) : id_(id), type_("/" + std::string(type)) {}
  std::optional<std::string> Target;
  void Start(std::string_view name, TAttributes a) override {
    // The first match is kept. External targets are passed over because they do not name a member
    // of the archive.
    if (Target || name != "Relationship" || Attribute(a, "TargetMode").value_or("") == "External") return;
    if (id_.empty() ? Attribute(a, "Type").value_or("").ends_with(type_) : Attribute(a, "Id") == id_)
      Target = std::string(Attribute(a, "Target").value_or(""));
  }
  void End(std::string_view) override {}

private:
  std::string id_, type_;
};

// The member a relationship of the part `from` points to.
std::string Resolve(std::string_view from, std::string_view target) {
  // From "xl/workbook.xml", the target "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml"
  // and "../a.xml" becomes "a.xml". A target with a leading slash starts at the root of the
  // archive and ignores the directory of from.
  std::vector<std::string> parts;
  if (!target.starts_with('/')) {
    std::string_view dir = from.substr(0, from.rfind('/') == std::string_view::npos ? 0 : from.rfind('/'));
    for (std::size_t at = 0; !dir.empty() && at <= dir.size();) {
      const std::size_t slash = std::min(dir.find('/', at), dir.size());
      parts.emplace_back(dir.substr(at, slash - at));
      at = slash + 1;
    }
  }
  for (std::size_t at = 0; at <= target.size();) {
    const std::size_t slash = std::min(target.find('/', at), target.size());
    const std::string_view part = target.substr(at, slash - at);
    if (part == "..") {
      // With nothing left to remove, ".." is dropped, so the result does not climb above the
      // archive's root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    at = slash + 1;
  }
  std::string path;
  for (const auto& p : parts) path += (path.empty() ? "" : "/") + p;
  return path;
}

// The member a relationship of `part` points to (see TRelationship), or
// nothing. The relationships of "xl/workbook.xml" are in
// "xl/_rels/workbook.xml.rels", those of the package in "_rels/.rels".
std::optional<std::string> Related(const TMemberReader& member, std::string_view part, std::string_view id,
                                   std::string_view type, const std::string& fail) {
  // For "xl/workbook.xml" the name is split after "xl/" and "_rels/" goes in between. An empty
  // part leaves both halves empty and gives "_rels/.rels".
  const auto slash = part.rfind('/');
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string name = std::string(part.substr(0, base)) + "_rels/" + std::string(part.substr(base)) + ".rels";
  TRelationship rel(id, type);
  // A missing relationships member is treated like one without a match; the caller decides whether
  // that is an error.
  if (const auto xml = member(name)) ParseXml(*xml, name, fail, rel);
  if (!rel.Target) return std::nullopt;
  return Resolve(part, *rel.Target);
}

// The id of the relationship of the workbook's first sheet.
class TFirstSheet final : public TXmlHandler {
public:
  // Unset when the workbook lists no sheet, but an empty string when the first sheet has no id;
  // ReadXlsxSheet treats the two differently.
  std::optional<std::string> Id;
  void Start(std::string_view name, TAttributes a) override {
    if (name == "sheets") inSheets_ = true;
    if (name == "sheet" && inSheets_ && !Id) Id = std::string(Attribute(a, "id").value_or(""));
  }
  void End(std::string_view name) override {
    if (name == "sheets") inSheets_ = false;
  }

private:
  bool inSheets_ = false;
};

// Each <si> the text of its <t> elements; phonetic runs (<rPh>) are a reading aid, not the cell's.
class TRichText {
public:
  void Start(std::string_view name) {
    // Counted rather than flagged, so text is taken up again only after the outermost phonetic run
    // has ended.
    if (name == "rPh") ++phonetic_;
    else if (name == "t" && phonetic_ == 0) inText_ = true;
  }
  void End(std::string_view name) {
    if (name == "rPh" && phonetic_ > 0) --phonetic_;
    else if (name == "t") inText_ = false;
  }
  void Text(std::string_view s) {
    if (inText_) Collected += s;
  }
  void Clear() {
    Collected.clear();
    inText_ = false;
    phonetic_ = 0;
  }
  std::string Collected;

private:
  bool inText_ = false;
  int phonetic_ = 0;
};

class TSharedStrings final : public TXmlHandler {
public:
  // A cell refers to a string by its position here, so an empty <si> must be added too, or the
  // later numbers would be off.
  std::vector<std::string> All;
  void Start(std::string_view name, TAttributes) override {
    if (name == "si") {
      // Checked before the next string is begun: exactly MaxStrings are accepted, one more is
      // refused.
      if (static_cast<std::int64_t>(All.size()) >= MaxStrings)
        TooManyStrings();
      inString_ = true;
      text_.Clear();
    } else if (inString_) {
      text_.Start(name);
    }
  }
  void End(std::string_view name) override {
    if (name == "si" && inString_) {
      All.push_back(std::move(text_.Collected));
      text_.Clear();
      inString_ = false;
    } else if (inString_) {
      text_.End(name);
    }
  }
  void Text(std::string_view s) override {
    if (inString_) text_.Text(s);
  }

private:
  bool inString_ = false;
  TRichText text_;
};

class TXlsxSheet final : public TXmlHandler {
public:
  // The strings are held by reference: they have to outlive this reader and stay unchanged while
  // it runs.
  TXlsxSheet(const std::vector<std::string>& strings, std::string member) : strings_(strings), member_(std::move(member)) {}
  TCells Cells;

  void Start(std::string_view name, TAttributes a) override {
    if (name == "sheetData") {
      inData_ = true;
    } else if (!inData_) {
    } else if (name == "row") {
      const auto r = Number(Attribute(a, "r").value_or(""));
      // A row without a usable number follows the one before it. Starting from -1, the first such
      // row is 0; col_ is set back to -1 for the same reason.
      row_ = r && *r > 0 ? *r - 1 : std::min(row_ + 1, CountCap);
      col_ = -1;
    } else if (name == "c") {
      const TAddress at = ParseAddress(Attribute(a, "r").value_or(""));
      // The cell's own address wins, and missing parts come from the row and the previous cell. In
      // row 3, "B3" followed by a cell without an address gives row 2 with columns 1 and 2.
      cellRow_ = at.Row.value_or(std::max<std::int64_t>(row_, 0));
      col_ = at.Col.value_or(std::min(col_ + 1, CountCap));
      type_ = std::string(Attribute(a, "t").value_or("n"));
      inCell_ = true;
      // Flags and buffers belong to one cell; anything left from the previous one would end up in
      // this one.
      formula_ = hasValue_ = inValue_ = inInline_ = false;
      value_.clear();
      inline_.Clear();
    } else if (!inCell_) {
    } else if (name == "f") {
      formula_ = true;
      // Only one cell of an array formula carries the <f>; the others look like plain values.
      // Marking the range now makes Put leave them as formulas when they arrive later.
      if (Attribute(a, "t").value_or("") == "array") {
        const std::string_view ref = Attribute(a, "ref").value_or("");
        const auto colon = ref.find(':');
        const TAddress first = ParseAddress(ref.substr(0, colon));
        // A reference without a colon is a single cell, so it is both ends of the range. If either
        // end is incomplete nothing is marked, and only the cell with the <f> becomes a formula.
        const TAddress last = colon == std::string_view::npos ? first : ParseAddress(ref.substr(colon + 1));
        if (first.Row && first.Col && last.Row && last.Col)
          Cells.MarkFormulas(*first.Row, *first.Col, *last.Row, *last.Col);
      }
    } else if (name == "v") {
      inValue_ = hasValue_ = true;
    } else if (name == "is") {
      inInline_ = true;
    } else if (inInline_) {
      inline_.Start(name);
    }
  }

  void End(std::string_view name) override {
    if (name == "sheetData") {
      inData_ = inCell_ = false;
    } else if (!inCell_) {
    } else if (name == "c") {
      inCell_ = false;
      Commit();
    } else if (name == "v") {
      inValue_ = false;
    } else if (name == "is") {
      inInline_ = false;
    } else if (inInline_) {
      inline_.End(name);
    }
  }

  void Text(std::string_view s) override {
    // Text outside a value or inline string, such as the formula's own, is dropped.
    if (inValue_) value_ += s;
    else if (inInline_) inline_.Text(s);
  }

private:
  // The order matters: a formula also has a cached value and a type, and must not be stored as
  // that value. Error cells are treated like formulas. Kinds other than String are stored without
  // text, as only the kind is passed on.
  void Commit() {
    if (formula_ || type_ == "e") return Cells.Put(cellRow_, col_, TCellKind::Formula, "");
    if (type_ == "inlineStr") return Cells.Put(cellRow_, col_, TCellKind::String, inline_.Collected);
    if (!hasValue_) return;  // a cell with a format only
    if (type_ == "s") {
      const auto id = Number(value_);
      // Positions count from 0, so with 3 strings "2" is the last valid one and "3" is refused. A
      // value that is not a plain number is refused as well.
      if (!id || *id >= static_cast<std::int64_t>(strings_.size())) {
        const std::string at = col_ >= 0 && col_ < (1 << 20) && cellRow_ < CountCap
                                   ? "Zelle " + ColumnName(static_cast<int>(col_)) + std::to_string(cellRow_ + 1)
                                   : "Eine Zelle";
        Refuse(at + " in " + member_ + " verweist auf einen gemeinsamen Text, den es nicht gibt");
      }
      return Cells.Put(cellRow_, col_, TCellKind::String, strings_[static_cast<std::size_t>(*id)]);
    }
    if (type_ == "str") return Cells.Put(cellRow_, col_, TCellKind::String, value_);
    if (type_ == "b") return Cells.Put(cellRow_, col_, TCellKind::Bool, "");
    if (type_ == "d") return Cells.Put(cellRow_, col_, TCellKind::Date, "");
    Cells.Put(cellRow_, col_, TCellKind::Number, "");
  }

  const std::vector<std::string>& strings_;
  std::string member_;
  bool inData_ = false, inCell_ = false, formula_ = false, hasValue_ = false, inValue_ = false, inInline_ = false;
  std::int64_t row_ = -1, col_ = -1, cellRow_ = 0;
  std::string type_, value_;
  TRichText inline_;
};

// ---------------------------------------------------------------------------
// .ods: the first table of content.xml.

class TOdsTable final : public TXmlHandler {
public:
  TCells Cells;

  void Start(std::string_view name, TAttributes a) override {
    // While something is skipped, each start adds one and each end takes one away. An annotation
    // sets 1, its paragraph raises that to 2, and the two ends bring it back to 0, where reading
    // goes on.
    if (skip_ > 0) {
      ++skip_;
      return;
    }
    if (!inTable_) {
      if (name == "table" && !done_) inTable_ = true;
      return;
    }
    if (name == "table" || name == "annotation") {
      skip_ = 1;  // a table in a cell, or a comment on it
    } else if (name == "table-row") {
      rowRepeat_ = Repeat(Attribute(a, "number-rows-repeated"));
      col_ = 0;
      rowCells_.clear();
    } else if (name == "table-cell" || name == "covered-table-cell") {
      // A cell covered by a merged one still takes up a column, so it is handled like any other;
      // otherwise the cells after it would move to the left.
      inCell_ = true;
      colRepeat_ = Repeat(Attribute(a, "number-columns-repeated"));
      const auto type = Attribute(a, "value-type");
      formula_ = Attribute(a, "formula").has_value();
      valueType_ = std::string(type.value_or(""));
      const auto value = Attribute(a, "string-value");
      stringValue_ = value.has_value();
      stringValueText_ = std::string(value.value_or(""));
      paragraphs_ = 0;
      text_.clear();
    } else if (!inCell_) {
    } else if (name == "p" || name == "h") {
      if (++strings_ > MaxStrings) TooManyStrings();
      // Paragraphs of a cell are joined by a line break placed before each one but the first: "a"
      // and "b" give "a\nb".
      if (paragraphs_++ > 0) Add("\n");
      ++inParagraph_;
    } else if (inParagraph_ == 0) {
    } else if (name == "s") {
      // OpenDocument writes runs of spaces as an element with a count. A missing or unreadable
      // count means one space.
      const auto n = Number(Attribute(a, "c").value_or("1"));
      AddSpaces(n ? *n : 1);
    } else if (name == "tab") {
      Add("\t");
    } else if (name == "line-break") {
      Add("\n");
    } else if (name == "note") {
      skip_ = 1;  // a footnote's text is not the cell's
    }
  }

  void End(std::string_view name) override {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (!inTable_) return;
    // A nested table was skipped together with its end, so this can only be the end of the first
    // table; done_ then keeps later ones out.
    if (name == "table") {
      inTable_ = false;
      done_ = true;
    } else if (name == "table-row") {
      // A repeated row repeats its cells; a run of empty rows only moves on.
      for (std::int64_t r = 1; r < rowRepeat_ && !rowCells_.empty(); ++r)
        for (const auto& [col, cell] : rowCells_) Cells.Put(row_ + r, col, cell.Kind, cell.Text);
      // The row itself was stored while its cells ended, so the loop above adds only the copies.
      // Row 4 repeated 3 times is copied to 5 and 6, and the next row is 7.
      row_ = std::min(row_ + rowRepeat_, CountCap);
      rowCells_.clear();
    } else if (name == "table-cell" || name == "covered-table-cell") {
      inCell_ = false;
      // Has to come before col_ moves on, since Commit stores from the current column.
      Commit();
      col_ = std::min(col_ + colRepeat_, CountCap);
    } else if ((name == "p" || name == "h") && inParagraph_ > 0) {
      --inParagraph_;
    }
  }

  void Text(std::string_view s) override {
    if (skip_ == 0 && inParagraph_ > 0) Add(s);
  }

private:
  // A missing, unreadable or zero count becomes 1, so each row and cell moves the position
  // forward.
  static std::int64_t Repeat(std::optional<std::string_view> n) {
    const auto r = n ? Number(*n) : std::nullopt;
    return r && *r > 0 ? *r : 1;
  }

  void Add(std::string_view s) {
    Cells.RefuseMoreText(static_cast<std::int64_t>(text_.size() + s.size()));
    text_ += s;
  }
  void AddSpaces(std::int64_t n) {
    // The count can be as large as CountCap, so it is refused before the string is extended, not
    // after the memory has been requested.
    Cells.RefuseMoreText(static_cast<std::int64_t>(text_.size()) + n);
    text_.append(static_cast<std::size_t>(n), ' ');
  }

  // A formula outranks its value type. Types such as float, percentage or currency become Number.
  // A cell without a type but with a paragraph is a string; one with neither is not stored, though
  // End still moves past its columns.
  void Commit() {
    TCellKind kind = TCellKind::String;
    if (formula_) kind = TCellKind::Formula;
    else if (valueType_ == "date" || valueType_ == "time") kind = TCellKind::Date;
    else if (valueType_ == "boolean") kind = TCellKind::Bool;
    else if (!valueType_.empty() && valueType_ != "string") kind = TCellKind::Number;
    else if (valueType_.empty() && paragraphs_ == 0) return;  // an empty cell
    // The string-value attribute counts only when the cell has no paragraph; otherwise the
    // paragraphs' text is used.
    const std::string text = kind != TCellKind::String ? std::string()
                             : paragraphs_ == 0 && stringValue_ ? stringValueText_
                                                                : text_;
    // A huge repeat of a filled cell does not run to its end: Put throws as soon as the column
    // passes the sheet's bound.
    for (std::int64_t k = 0; k < colRepeat_; ++k) {
      Cells.Put(row_, col_ + k, kind, text);
      // Cells are remembered only if End has to copy them into repeated rows.
      if (rowRepeat_ > 1) rowCells_.emplace_back(col_ + k, TCell{kind, text});
    }
  }

  int skip_ = 0, inParagraph_ = 0;
  bool inTable_ = false, done_ = false, inCell_ = false, formula_ = false, stringValue_ = false;
  std::int64_t row_ = 0, col_ = 0, rowRepeat_ = 1, colRepeat_ = 1, paragraphs_ = 0, strings_ = 0;
  std::string valueType_, text_, stringValueText_;
  std::vector<std::pair<std::int64_t, TCell>> rowCells_;
};

// The text of one custom document property, its value element included.
class TProperty final : public TXmlHandler {
public:
  explicit TProperty(std::string_view name) : name_(name) {}
  // Unset if the property is missing, empty if it is there without text. It stops growing once it
  // holds 256 bytes; a last piece added at 255 brings it to 511 at most.
  std::optional<std::string> Value;

  void Start(std::string_view element, TAttributes attributes) override {
    // Depth 1 is the property element itself. Deeper elements are only counted, so text is
    // collected both directly inside it and inside a value element within it.
    if (depth_ > 0) {
      ++depth_;
      return;
    }
    if (Value || (element != "property" && element != "user-defined")) return;
    if (Attribute(attributes, "name") != name_) return;
    depth_ = 1;
    Value.emplace();
  }
  void End(std::string_view) override {
    if (depth_ > 0) --depth_;
  }
  void Text(std::string_view text) override {
    // A language code is short: more is not one.
    if (depth_ > 0 && Value->size() < 256) Value->append(text.substr(0, 256));
  }

private:
  std::string name_;
  int depth_ = 0;
};

}  // namespace

// Returns an empty grid when the workbook lists no sheet, but throws when a listed sheet cannot be
// found. Without a relationship to the workbook, its usual name is tried.
TGrid ReadXlsxSheet(const TMemberReader& member, const std::string& fail) {
  // The package names its workbook; the workbook names its sheets and its shared strings.
  const std::string bookName = Related(member, "", "", "officeDocument", fail).value_or("xl/workbook.xml");
  const auto bookXml = member(bookName);
  if (!bookXml) Refuse(fail + "das Archiv enthält keine Arbeitsmappe (" + bookName + " fehlt)");
  TFirstSheet first;
  ParseXml(*bookXml, bookName, fail, first);
  if (!first.Id) return {};
  // An empty id must not reach Related, which would take it as a search by type instead of a sheet
  // without a relationship.
  const auto sheetName = first.Id->empty() ? std::nullopt : Related(member, bookName, *first.Id, "", fail);
  if (!sheetName) Refuse(fail + bookName + " nennt für die erste Tabelle keine Datei im Archiv");
  const auto sheetXml = member(*sheetName);
  if (!sheetXml) Refuse(fail + "die erste Tabelle (" + *sheetName + ") fehlt im Archiv");

  TSharedStrings strings;
  // A workbook may do without shared strings. The list then stays empty, and a cell that refers to
  // one is refused while the sheet is read.
  if (const auto name = Related(member, bookName, "", "sharedStrings", fail))
    if (const auto xml = member(*name)) ParseXml(*xml, *name, fail, strings);
  TXlsxSheet reader(strings.All, *sheetName);
  ParseXml(*sheetXml, *sheetName, fail, reader);
  // The grid is a member of a local object, so it would be copied without the explicit move.
  return std::move(reader.Cells.Grid);
}

// Takes the already unpacked XML; a document without a table gives an empty grid.
TGrid ReadOdsSheet(std::string_view contentXml, const std::string& fail) {
  TOdsTable reader;
  ParseXml(contentXml, "content.xml", fail, reader);
  return std::move(reader.Cells.Grid);
}

// Serves both formats, since TProperty accepts the property element of either. Nothing is returned
// if no property has the name; with duplicates, the first one counts.
std::optional<std::string> ReadDocumentProperty(std::string_view xml, std::string_view name, const std::string& member,
                                                const std::string& fail) {
  TProperty reader(name);
  ParseXml(xml, member, fail, reader);
  return std::move(reader.Value);
}

}  // namespace vorlix::formats
