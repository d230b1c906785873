/*
 * Turns the XML parts of a workbook into a grid of cells, or into the text of one document
 * property. ParseXml drives the reading: it passes element names without their prefix to a
 * TSheetHandler, and the handlers carry their state from Start through Text to End. For an .xlsx
 * the relationships lead from package to workbook to sheet, and the shared strings must be read
 * before the sheet, whose cells refer to them by number. An .ods needs a single pass over its
 * content. Both sheet readers store cells through TCells, which checks the limits while parsing is
 * still under way, so an oversized file is refused early. Damage and passed limits leave as
 * EPlacedError.
 */
#include "workbook/workbookxml.h"

#include "exchange/limits.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "workbook/workbook.h"
#include "exchange/xmlreader.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace vorlix::formats {

namespace {

// Raised from inside the reader when a bound is passed or the file is damaged.
[[noreturn]] void Refuse(TFormatErrorFacts facts) { throw EPlacedError(std::move(facts)); }

// A fault of `member` of a file of `format` (".xlsx").
[[noreturn]] void RefuseMember(TFormatErrorKind kind, const std::string& format, const std::string& member) {
  TFormatErrorFacts f = FormatFacts(kind);
  f.Format = format;
  f.Name = member;
  Refuse(std::move(f));
}

[[noreturn]] void RefuseOverLimit(TFormatErrorKind kind, std::int64_t limit) {
  TFormatErrorFacts f = FormatFacts(kind);
  f.Limit = limit;
  Refuse(std::move(f));
}

// The name of the cell at `row` and `col` (from 0), empty for one far beyond any sheet.
std::string CellName(std::int64_t row, std::int64_t col, std::int64_t rowCap) {
  // The bound on the column keeps the cast to int in range, since counted columns can be far
  // larger than an int holds.
  return col >= 0 && col < (std::int64_t{1} << 20) && row >= 0 && row < rowCap
             ? ColumnName(static_cast<int>(col)) + std::to_string(row + 1)
             : std::string();
}

// ---------------------------------------------------------------------------
// The XML of a member, elements and attributes by their local part alone.

using TAttributes = TXmlAttributes;

std::optional<std::string_view> Attribute(TAttributes attributes, std::string_view local) {
  return XmlAttribute(attributes, local, true);
}

// What a handler sees of the XML. Expat may deliver the text of one element in several pieces, so
// an implementation of Text has to append, not assign. Text does nothing by default, for handlers
// that read attributes alone.
class TSheetHandler {
public:
  virtual ~TSheetHandler() = default;
  virtual void Start(std::string_view name, TAttributes attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view) {}
};

// Drops the namespace prefix, so that "x:row" and "row" reach the handler alike. It keeps a
// reference, so the handler must outlive it.
class TByLocalName final : public TXmlHandler {
public:
  explicit TByLocalName(TSheetHandler& handler) : handler_(handler) {}
  void Start(TXmlName name, TXmlAttributes attributes) override { handler_.Start(name.Local, attributes); }
  void End(TXmlName name) override { handler_.End(name.Local); }
  void Text(std::string_view text) override { handler_.Text(text); }

private:
  TSheetHandler& handler_;
};

// Returns only when the whole text was read without a fault; the result is then in the handler.
// After a throw the handler may be partly filled and is not to be used.
void ParseXml(std::string_view xml, const std::string& member, const std::string& format, TSheetHandler& handler) {
  TByLocalName byLocal(handler);
  const auto fault = ReadXml(xml, byLocal);
  if (!fault) return;
  switch (fault->Kind) {
    case TXmlFault::NoMemory: RefuseMember(TFormatErrorKind::XmlNoMemory, format, member);
    case TXmlFault::Doctype: RefuseMember(TFormatErrorKind::XmlDoctype, format, member);
    // These two leave the switch to be reported with line and column. The cases above need no
    // break, as RefuseMember does not return.
    case TXmlFault::Malformed:
    case TXmlFault::UnknownEntity: break;
  }
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::XmlMalformed);
  f.Format = format;
  f.Name = member;
  f.MemberLine = fault->Line;
  f.MemberColumn = fault->Column;
  if (fault->Kind == TXmlFault::UnknownEntity) {
    // Without a name for the entity, only its position can be reported, which has a kind of its
    // own.
    f.Kind = fault->Entity.empty() ? TFormatErrorKind::XmlUnknownEntityAt : TFormatErrorKind::XmlUnknownEntity;
    f.Detail = fault->Entity;
  }
  Refuse(std::move(f));
}

// ---------------------------------------------------------------------------
// The cells of the first sheet, within a language's bounds.

class TCells {
public:
  TGrid Grid;

  void Put(std::int64_t row, std::int64_t col, TCellKind kind, std::string_view text) {
    // Tested before the casts to int below: rows and columns arrive as counts of up to 2^40, which
    // an int cannot hold.
    if (row < 0 || col < 0 || row >= MaxSheetRows || col >= MaxSheetColumns) Outside(row, col);
    // An address seen before yields the cell already there, and its kind and text are replaced
    // below, so the last value wins unless the cell is a formula.
    const auto [it, added] = Grid.try_emplace({static_cast<int>(row), static_cast<int>(col)});
    TCell& cell = it->second;
    // An array formula's results arrive as values; their cells stay formulas.
    if (cell.Kind == TCellKind::Formula) return;
    // Only a new address can raise the number of cells, so a replaced one is not tested.
    if (added && static_cast<std::int64_t>(Grid.size()) > MaxCells) TooManyCells();
    // Adds the difference, so a replaced text is not counted twice: 4 bytes over 10 change the sum
    // by -6. A new cell starts with an empty text.
    textBytes_ += static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(cell.Text.size());
    // The sum already includes the new text, hence 0 more. The test comes before the text is
    // copied into the grid.
    RefuseMoreText(0);
    cell.Kind = kind;
    cell.Text = std::string(text);
  }

  // Raises when `more` bytes of text would pass the bound of all cells' text.
  void RefuseMoreText(std::int64_t more) const {
    if (textBytes_ + more > MaxCellTextBytes) RefuseOverLimit(TFormatErrorKind::CellsTextOverLimit, MaxCellTextBytes);
  }

  // Every cell of a range holds a formula; the range is cut to the sheet's bounds.
  void MarkFormulas(std::int64_t firstRow, std::int64_t firstCol, std::int64_t lastRow, std::int64_t lastCol) {
    firstRow = std::max<std::int64_t>(firstRow, 0);
    firstCol = std::max<std::int64_t>(firstCol, 0);
    lastRow = std::min<std::int64_t>(lastRow, MaxSheetRows - 1);
    lastCol = std::min<std::int64_t>(lastCol, MaxSheetColumns - 1);
    if (firstRow > lastRow || firstCol > lastCol) return;
    // Counts the cells of all ranges together, overlaps included. Ranges over the same area add
    // nothing to the grid, so the grid's size alone would not bound the work of the loop below.
    // Rows 0 to 9 and columns 0 to 2 count (9 - 0 + 1) * (2 - 0 + 1) = 30.
    marked_ += (lastRow - firstRow + 1) * (lastCol - firstCol + 1);
    if (marked_ > MaxCells) TooManyCells();
    for (std::int64_t r = firstRow; r <= lastRow; ++r)
      for (std::int64_t c = firstCol; c <= lastCol; ++c) {
        const auto [it, added] = Grid.try_emplace({static_cast<int>(r), static_cast<int>(c)});
        if (added && static_cast<std::int64_t>(Grid.size()) > MaxCells) TooManyCells();
        // The text about to be dropped leaves the sum first; a formula cell holds none. Unlike
        // Put, this overwrites a value stored earlier.
        textBytes_ -= static_cast<std::int64_t>(it->second.Text.size());
        it->second = {TCellKind::Formula, {}};
      }
  }

private:
  [[noreturn]] static void TooManyCells() {
    RefuseOverLimit(TFormatErrorKind::TooManyCells, MaxCells);
  }

  [[noreturn]] static void Outside(std::int64_t row, std::int64_t col) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::CellOutside);
    f.Cell = CellName(row, col, std::int64_t{1} << 40);
    Refuse(std::move(f));
  }

  std::int64_t textBytes_ = 0;
  std::int64_t marked_ = 0;
};

[[noreturn]] void TooManyStrings() {
  RefuseOverLimit(TFormatErrorKind::TooManyStrings, MaxStrings);
}

// Numbers of rows, columns and repeats stop counting far past any sheet: the cell is then refused as outside.
constexpr std::int64_t CountCap = std::int64_t{1} << 40;

// Takes digits only: "12" is 12, while "", "-1" and "1.5" are nothing. The cap is applied at each
// digit, so n * 10 stays far inside 64 bits however long the input is.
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

// Letters are a base 26 number with A as 1, brought to count from 0 at the end: "AB7" gives 1 * 26
// + 2 = 28, so column 27, and row 6. "B" alone has a column but no row. Small letters are not read
// as a column, and row 0 counts as missing.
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
class TRelationship final : public TSheetHandler {
public:
  // The slash makes the type match as a whole last segment: "sharedStrings" fits an address ending
  // in "/sharedStrings", whatever stands before it.
  TRelationship(std::string_view id, std::string_view type) : id_(id), type_("/" + std::string(type)) {}
  std::optional<std::string> Target;
  void Start(std::string_view name, TAttributes a) override {
    // The first match is kept. An external target lies outside the archive and so names no member.
    if (Target || name != "Relationship" || Attribute(a, "TargetMode").value_or("") == "External") return;
    // An empty id selects the search by type, so a caller that means an id must not pass an empty
    // one.
    if (id_.empty() ? Attribute(a, "Type").value_or("").ends_with(type_) : Attribute(a, "Id") == id_)
      Target = std::string(Attribute(a, "Target").value_or(""));
  }
  void End(std::string_view) override {}

private:
  std::string id_, type_;
};

// The member a relationship of the part `from` points to.
std::string Resolve(std::string_view from, std::string_view target) {
  std::vector<std::string> parts;
  // A leading slash starts from the root of the archive. Otherwise the folder of `from` comes
  // first: "worksheets/sheet1.xml" seen from "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
  if (!target.starts_with('/')) {
    std::string_view dir = from.substr(0, from.rfind('/') == std::string_view::npos ? 0 : from.rfind('/'));
    // The test for an empty folder keeps a part at the root from adding an empty first segment.
    for (std::size_t at = 0; !dir.empty() && at <= dir.size();) {
      const std::size_t slash = std::min(dir.find('/', at), dir.size());
      parts.emplace_back(dir.substr(at, slash - at));
      at = slash + 1;
    }
  }
  for (std::size_t at = 0; at <= target.size();) {
    const std::size_t slash = std::min(target.find('/', at), target.size());
    const std::string_view part = target.substr(at, slash - at);
    // Goes up one folder; at the root there is nothing to remove and the step is dropped.
    // "../a.xml" and "../../a.xml" seen from "xl/workbook.xml" both give "a.xml".
    if (part == "..") {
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
                                   std::string_view type, const std::string& format) {
  const auto slash = part.rfind('/');
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string name = std::string(part.substr(0, base)) + "_rels/" + std::string(part.substr(base)) + ".rels";
  TRelationship rel(id, type);
  // A missing relationships member is no error here: the result is nothing, and the caller decides
  // whether to fall back, go without or refuse.
  if (const auto xml = member(name)) ParseXml(*xml, name, format, rel);
  if (!rel.Target) return std::nullopt;
  return Resolve(part, *rel.Target);
}

// The id of the relationship of the workbook's first sheet.
class TFirstSheet final : public TSheetHandler {
public:
  std::optional<std::string> Id;
  void Start(std::string_view name, TAttributes a) override {
    if (name == "sheets") inSheets_ = true;
    // Nothing means no sheet at all, an empty text means a first sheet without an id;
    // ReadXlsxSheet treats the two differently. The prefix is gone, so "r:id" is found as "id" and
    // is not mixed up with "sheetId".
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
    // A depth rather than a flag, so text counts again only after the outermost phonetic run has
    // ended.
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
  // The runs of a formatted text are joined without a separator: "Ha" and "us" become "Haus".
  std::string Collected;

private:
  bool inText_ = false;
  int phonetic_ = 0;
};

class TSharedStrings final : public TSheetHandler {
public:
  // The position in this list is the number by which a cell refers to its string. An empty entry
  // must therefore be stored too, or all later numbers would shift.
  std::vector<std::string> All;
  void Start(std::string_view name, TAttributes) override {
    if (name == "si") {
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
      // The text was moved out, which leaves it in an unspecified state; clearing makes it usable
      // again.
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

// Gathers one cell between Start and End of "c" and stores it in Commit, since its type, formula
// and value come from different elements. It refers to the strings without copying them, so they
// must outlive it and stay unchanged.
class TXlsxSheet final : public TSheetHandler {
public:
  TXlsxSheet(const std::vector<std::string>& strings, std::string member) : strings_(strings), member_(std::move(member)) {}
  TCells Cells;

  void Start(std::string_view name, TAttributes a) override {
    if (name == "sheetData") {
      inData_ = true;
    } else if (!inData_) {
    } else if (name == "row") {
      const auto r = Number(Attribute(a, "r").value_or(""));
      // A row without a usable number follows the one before: after row 5, which is index 4, it
      // becomes index 5. Starting from -1, the first becomes 0.
      row_ = r && *r > 0 ? *r - 1 : std::min(row_ + 1, CountCap);
      // Set before the first column, so that a first cell without an address lands in column 0.
      col_ = -1;
    } else if (name == "c") {
      const TAddress at = ParseAddress(Attribute(a, "r").value_or(""));
      // The cell's own address wins over its row's number. The max covers a cell with no row
      // before it, where row_ is still -1.
      cellRow_ = at.Row.value_or(std::max<std::int64_t>(row_, 0));
      // A cell without an address goes right of the last one: after "D2", which is column 3, it
      // gets column 4.
      col_ = at.Col.value_or(std::min(col_ + 1, CountCap));
      type_ = std::string(Attribute(a, "t").value_or("n"));
      inCell_ = true;
      // Nothing of the previous cell may remain, or a cell with a format only would be stored with
      // its neighbour's value.
      formula_ = hasValue_ = inValue_ = inInline_ = false;
      value_.clear();
      inline_.Clear();
    } else if (!inCell_) {
    } else if (name == "f") {
      formula_ = true;
      if (Attribute(a, "t").value_or("") == "array") {
        const std::string_view ref = Attribute(a, "ref").value_or("");
        const auto colon = ref.find(':');
        const TAddress first = ParseAddress(ref.substr(0, colon));
        // A range without a colon is a single cell. If part of either address is missing, no range
        // is marked, but the cell at hand still becomes a formula through formula_.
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
    if (inValue_) value_ += s;
    else if (inInline_) inline_.Text(s);
  }

private:
  void Commit() {
    // Comes first because a formula cell also carries its last result, with a type and a value
    // that would otherwise be taken for content. An error value is stored as a formula too.
    if (formula_ || type_ == "e") return Cells.Put(cellRow_, col_, TCellKind::Formula, "");
    if (type_ == "inlineStr") return Cells.Put(cellRow_, col_, TCellKind::String, inline_.Collected);
    if (!hasValue_) return;  // a cell with a format only
    if (type_ == "s") {
      // Valid numbers run from 0 to size - 1: with 3 strings, 3 is refused, and so is a value that
      // is not a plain number. Without a shared strings member the list is empty and a cell of
      // this type is refused.
      const auto id = Number(value_);
      if (!id || *id >= static_cast<std::int64_t>(strings_.size())) {
        TFormatErrorFacts f = FormatFacts(TFormatErrorKind::MissingSharedString);
        f.Cell = CellName(cellRow_, col_, CountCap);
        f.Name = member_;
        Refuse(std::move(f));
      }
      return Cells.Put(cellRow_, col_, TCellKind::String, strings_[static_cast<std::size_t>(*id)]);
    }
    if (type_ == "str") return Cells.Put(cellRow_, col_, TCellKind::String, value_);
    if (type_ == "b") return Cells.Put(cellRow_, col_, TCellKind::Bool, "");
    if (type_ == "d") return Cells.Put(cellRow_, col_, TCellKind::Date, "");
    // Whatever type is left counts as a number, including "n", the default when the attribute is
    // absent. Its value is not kept.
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

class TOdsTable final : public TSheetHandler {
public:
  TCells Cells;

  void Start(std::string_view name, TAttributes a) override {
    // Counts the depth inside an ignored element. A comment holding one paragraph takes it through
    // 1, 2, 1, 0, and reading goes on after the comment's own end tag.
    if (skip_ > 0) {
      ++skip_;
      return;
    }
    if (!inTable_) {
      // done_ is set at the end of the first table, so later tables are passed over.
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
      // Cells covered by a merged one still take up columns. Leaving them out would shift the
      // cells to their right.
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
      // Counts the paragraphs of the whole table, not of one cell.
      if (++strings_ > MaxStrings) TooManyStrings();
      // The break goes between paragraphs, so a, b and c become three lines with no break at
      // either end.
      if (paragraphs_++ > 0) Add("\n");
      ++inParagraph_;
    } else if (inParagraph_ == 0) {
    } else if (name == "s") {
      // The format stands for a run of spaces with one element and a count. A missing or
      // unreadable count is one space.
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
    if (name == "table") {
      inTable_ = false;
      done_ = true;
    } else if (name == "table-row") {
      // A repeated row repeats its cells; a run of empty rows only moves on.
      for (std::int64_t r = 1; r < rowRepeat_ && !rowCells_.empty(); ++r)
        for (const auto& [col, cell] : rowCells_) Cells.Put(row_ + r, col, cell.Kind, cell.Text);
      // Commit wrote the first of the repeated rows and the loop the others: at row 4 with a
      // repeat of 3 it fills 5 and 6, and the next row is 7. rowCells_ is filled only for a
      // repeated row, so long empty runs at the end of a sheet cost nothing.
      row_ = std::min(row_ + rowRepeat_, CountCap);
      rowCells_.clear();
    } else if (name == "table-cell" || name == "covered-table-cell") {
      inCell_ = false;
      Commit();
      // Moves on even when Commit stored nothing, so a run of empty cells still pushes the next
      // one to its proper column.
      col_ = std::min(col_ + colRepeat_, CountCap);
    } else if ((name == "p" || name == "h") && inParagraph_ > 0) {
      --inParagraph_;
    }
  }

  void Text(std::string_view s) override {
    if (skip_ == 0 && inParagraph_ > 0) Add(s);
  }

private:
  // A count that is missing, unreadable or 0 means once, so rows and columns always advance.
  static std::int64_t Repeat(std::optional<std::string_view> n) {
    const auto r = n ? Number(*n) : std::nullopt;
    return r && *r > 0 ? *r : 1;
  }

  void Add(std::string_view s) {
    Cells.RefuseMoreText(static_cast<std::int64_t>(text_.size() + s.size()));
    text_ += s;
  }
  void AddSpaces(std::int64_t n) {
    // Tested before the append, as a few characters in the file can ask for 2^40 spaces.
    Cells.RefuseMoreText(static_cast<std::int64_t>(text_.size()) + n);
    text_.append(static_cast<std::size_t>(n), ' ');
  }

  void Commit() {
    TCellKind kind = TCellKind::String;
    // The formula goes first, since such a cell also carries the type of its result. Types other
    // than the named ones, such as a currency or a percentage, count as numbers. A cell typed as
    // string but without paragraphs is stored with an empty text or its attribute's.
    if (formula_) kind = TCellKind::Formula;
    else if (valueType_ == "date" || valueType_ == "time") kind = TCellKind::Date;
    else if (valueType_ == "boolean") kind = TCellKind::Bool;
    else if (!valueType_.empty() && valueType_ != "string") kind = TCellKind::Number;
    else if (valueType_.empty() && paragraphs_ == 0) return;  // an empty cell
    // The paragraphs win; the attribute's text is used only when the cell has none.
    const std::string text = kind != TCellKind::String ? std::string()
                             : paragraphs_ == 0 && stringValue_ ? stringValueText_
                                                                : text_;
    // The repeat can be huge, but Put throws at the first column past the sheet, which ends the
    // loop.
    for (std::int64_t k = 0; k < colRepeat_; ++k) {
      Cells.Put(row_, col_ + k, kind, text);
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
class TProperty final : public TSheetHandler {
public:
  explicit TProperty(std::string_view name) : name_(name) {}
  std::optional<std::string> Value;

  void Start(std::string_view element, TAttributes attributes) override {
    // Counts the elements open inside the property, so the text of a nested value element is
    // gathered and the property's own end tag stops it.
    if (depth_ > 0) {
      ++depth_;
      return;
    }
    // The first property of the name wins; later ones are ignored.
    if (Value || (element != "property" && element != "user-defined")) return;
    if (Attribute(attributes, "name") != name_) return;
    depth_ = 1;
    // From here the property counts as found: one without text yields an empty string, not
    // nothing.
    Value.emplace();
  }
  void End(std::string_view) override {
    if (depth_ > 0) --depth_;
  }
  // Pieces are added while fewer than 256 bytes are held, and each is cut to 256, so the result
  // never passes 255 + 256 = 511 bytes.
  void Text(std::string_view text) override {
    // A language code is short: more is not one.
    if (depth_ > 0 && Value->size() < 256) Value->append(text.substr(0, 256));
  }

private:
  std::string name_;
  int depth_ = 0;
};

}  // namespace

TGrid ReadXlsxSheet(const TMemberReader& member, const std::string& format) {
  // The package names its workbook; the workbook names its sheets and its shared strings.
  const std::string bookName = Related(member, "", "", "officeDocument", format).value_or("xl/workbook.xml");
  const auto bookXml = member(bookName);
  if (!bookXml) RefuseMember(TFormatErrorKind::NoWorkbookPart, format, bookName);
  TFirstSheet first;
  ParseXml(*bookXml, bookName, format, first);
  // A workbook without a sheet is read as an empty grid, not refused.
  if (!first.Id) return {};
  // An empty id must not reach Related, which would take it as a search by type. It becomes
  // nothing and is refused below.
  const auto sheetName = first.Id->empty() ? std::nullopt : Related(member, bookName, *first.Id, "", format);
  if (!sheetName) RefuseMember(TFormatErrorKind::NoFirstSheetFile, format, bookName);
  const auto sheetXml = member(*sheetName);
  if (!sheetXml) RefuseMember(TFormatErrorKind::FirstSheetMissing, format, *sheetName);

  TSharedStrings strings;
  // Neither a missing relationship nor a missing member is an error here: a workbook with its
  // texts inline needs no shared strings.
  if (const auto name = Related(member, bookName, "", "sharedStrings", format))
    if (const auto xml = member(*name)) ParseXml(*xml, *name, format, strings);
  TXlsxSheet reader(strings.All, *sheetName);
  ParseXml(*sheetXml, *sheetName, format, reader);
  // The grid is a member of a local object, which a plain return would copy.
  return std::move(reader.Cells.Grid);
}

TGrid ReadOdsSheet(std::string_view contentXml, const std::string& format) {
  TOdsTable reader;
  ParseXml(contentXml, "content.xml", format, reader);
  return std::move(reader.Cells.Grid);
}

// `member` only names the part in an error; the text to parse is `xml`.
std::optional<std::string> ReadDocumentProperty(std::string_view xml, std::string_view name, const std::string& member,
                                                const std::string& format) {
  TProperty reader(name);
  ParseXml(xml, member, format, reader);
  return std::move(reader.Value);
}

}  // namespace vorlix::formats
