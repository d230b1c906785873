// The workbook files themselves: .xlsx written with libxlsxwriter, .xlsx and
// .ods read with liborcus.
#include "formats/limits.h"
#include "formats/output.h"
#include "formats/placederror.h"
#include "formats/startrecord.h"
#include "install/codepage.h"
#include "formats/workbook.h"

#include <utility>

#include <xlsxwriter.h>

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include "formats/workbookxml.h"
#include "formats/zipcheck.h"

#include <exception>
#include <map>
#include <memory>

namespace vorlix::formats {

namespace {

// Fills one sheet, with a header in row 0 and then one row per entry of `slots` in the order
// given. WriteXlsx calls this with the name of the temporary, so the `path` in errors raised here
// is the temporary's and is replaced there.
void WriteXlsxFile(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
                   const TTextTable* source, const std::string& code) {
  const auto fail = [&](const std::string& what) { throw EPlacedError(what, 0, path); };
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) fail("lässt sich nicht anlegen");
  // libxlsxwriter writes the file only on close; closing also frees the workbook.
  struct TCloser {
    // Holds the workbook for as long as an exception may leave this function; null once the normal
    // path takes over the closing.
    lxw_workbook* book;
    ~TCloser() {
      if (book) workbook_close(book);
    }
  } closer{book};
  // Without a code no property is written, and the workbook then records no language.
  // libxlsxwriter takes UTF-8, hence the conversion.
  if (!code.empty()) workbook_set_custom_property_string(book, LanguageProperty, Cp1252ToUtf8(code).c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Texte");
  lxw_format* cell = workbook_add_format(book);
  format_set_num_format(cell, "@");
  format_set_text_wrap(cell);
  format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* head = workbook_add_format(book);
  format_set_num_format(head, "@");
  format_set_bold(head);

  // Header and width of each column. The order must match that of `fields` below, since both are
  // written by position alone.
  std::vector<std::pair<std::string, double>> columns = {{"index", 7}, {"key", 28}, {"text", 60}};
  if (source) {
    columns.emplace_back("source", 60);
    columns.emplace_back("Notiz", 30);
  }
  // The record of each text's start, last and hidden: for the import, not the translator.
  columns.emplace_back(StartColumn, 10);
  // Only the last column gets the hidden option. `cell` is set as the column's default format too,
  // so that cells typed later, in Notiz or below the last entry, are also in text format.
  for (lxw_col_t c = 0; c < columns.size(); ++c) {
    lxw_row_col_options hidden{1, 0, 0};
    worksheet_set_column_opt(sheet, c, c, columns[c].second, cell, c + std::size_t{1} == columns.size() ? &hidden : nullptr);
    worksheet_write_string(sheet, 0, c, columns[c].first.c_str(), head);
  }
  worksheet_freeze_panes(sheet, 1, 0);

  // Maps an entry's OrigIndex to its slot in the source table, negative where it has none; built
  // once, before the loop.
  const std::vector<int> sourceSlotOf = source ? source->FileOrder() : std::vector<int>();
  lxw_row_t row = 1;
  for (const int s : slots) {
    const TText& t = table.Texts[s];
    std::vector<std::string> fields = {std::to_string(t.OrigIndex), ToCellText(t.Key), ToCellText(t.Text)};
    if (source) {
      // The range is tested before the lookup: an OrigIndex equal to TextCount gives -1, and the
      // row gets an empty source cell.
      const int at = t.OrigIndex < source->TextCount ? sourceSlotOf[t.OrigIndex] : -1;
      fields.push_back(at >= 0 ? ToCellText(source->Texts[at].Text) : std::string());
      // The empty field has to be there, or the start record would slide into the Notiz column: it
      // belongs in column 5 with a source table and in column 3 without.
      fields.emplace_back();  // Notiz
    }
    fields.push_back(StartRecord(t.Text));
    for (lxw_col_t c = 0; c < fields.size(); ++c) {
      // A refused cell ends the export instead of leaving a gap. Row and column count from 0, so c
      // = 2 and row = 1 are reported as "C2".
      const lxw_error e = worksheet_write_string(sheet, row, c, fields[c].c_str(), cell);
      if (e != LXW_NO_ERROR)
        throw EPlacedError("Zelle " + ColumnName(static_cast<int>(c)) + std::to_string(row + 1) + ": " +
                               lxw_strerror(e),
                           0, path);
    }
    ++row;
  }
  // From here the close is done by hand, because the destructor could not report its error. The
  // pointer is cleared first, or the workbook would be closed and freed twice.
  closer.book = nullptr;
  const lxw_error e = workbook_close(book);
  if (e != LXW_NO_ERROR) fail(std::string("lässt sich nicht schreiben: ") + lxw_strerror(e));
}

}  // namespace

namespace {

namespace ss = orcus::spreadsheet;

// How the file stores a cell. Anything but String within the header's columns becomes an import
// problem in ReadWorkbook.
enum class TCellKind { String, Number, Date, Bool, Formula };

// The defaults matter: a cell newly made by the grid is an empty String, which is how Keep tells
// it from one already marked as a formula. Text stays empty for numbers, dates and truth values,
// as their kind alone gets them refused.
struct TCell {
  TCellKind Kind = TCellKind::String;
  std::string Text;
};

using TGrid = std::map<std::pair<ss::row_t, ss::col_t>, TCell>;

// Raised from inside the reader when a bound is passed; passes its way out unchanged.
class ELimitPassed : public EPlacedError {
public:
  using EPlacedError::EPlacedError;
};

// Collects the strings the reader delivers and gives out their positions as ids; TSheet turns an
// id back into text through CellText. Nothing is merged or reordered, since .ods cells are put
// together from runs of neighbouring ids.
class TStrings final : public ss::iface::import_shared_strings {
public:
  explicit TStrings(bool paragraphs) : paragraphs_(paragraphs) {}
  std::vector<std::string> All;
  // An .xlsx's shared strings as read beside liborcus (see workbookxml.h); they stand for the first of All.
  std::vector<std::string> Own;

  // The text of a cell that refers to string `id`. liborcus 0.17 reads each
  // paragraph of an .ods cell (a line of its text) as a string of its own,
  // in order, and refers the cell to the last one: the cell's lines are the
  // strings since the previous cell's.
  std::string CellText(ss::string_id_t id) {
    // For .xlsx the separately read strings take precedence; an id past their end falls back to
    // All, and one past both gives an empty text.
    if (!paragraphs_ && id < Own.size()) return Own[id];
    if (id >= All.size()) return {};
    if (!paragraphs_ || id < claimed_) return All[id];
    // With claimed_ = 2 and id = 4, strings 2, 3 and 4 are joined by LF and claimed_ becomes 5, so
    // the next cell starts at string 5. This relies on the reader asking for the cells in the
    // order in which it delivered their paragraphs.
    std::string text;
    for (std::size_t k = claimed_; k <= id; ++k) text += (k == claimed_ ? "" : "\n") + All[k];
    claimed_ = id + 1;
    return text;
  }

  std::size_t append(std::string_view s) override {
    Count();
    All.emplace_back(s);
    return All.size() - 1;
  }
  // Equal strings are not shared: each call makes an entry of its own, as counting paragraphs in
  // CellText requires.
  std::size_t add(std::string_view s) override { return append(s); }
  void set_segment_font(std::size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  // Formatted pieces of one string are gathered here until commit_segments stores them as a single
  // entry; their fonts and colours are dropped.
  void append_segment(std::string_view s) override { segments_ += s; }
  std::size_t commit_segments() override {
    Count();
    All.push_back(std::move(segments_));
    // A moved-from string has no specified content, so it is emptied before the next string's
    // pieces are added.
    segments_.clear();
    return All.size() - 1;
  }

private:
  // Must run before the string is added: at MaxStrings entries the next one is refused, so All
  // never grows beyond that number.
  void Count() const {
    if (static_cast<std::int64_t>(All.size()) >= MaxStrings)
      throw ELimitPassed("die Arbeitsmappe hat mehr als " + CountText(MaxStrings) +
                         " Texte (Absätze), mehr als eine Sprache mit 4096 Einträgen braucht");
  }

  std::string segments_;
  bool paragraphs_;
  // The first string not yet given to an .ods cell; it only moves forward.
  std::size_t claimed_ = 0;
};

// A formula, whatever its result: marks its cell.
class TFormula final : public ss::iface::import_formula {
public:
  explicit TFormula(TGrid& grid) : grid_(grid) {}
  void set_position(ss::row_t row, ss::col_t col) override { at_ = {row, col}; }
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(std::size_t) override {}
  void set_result_string(std::string_view) override {}
  void set_result_value(double) override {}
  void set_result_bool(bool) override {}
  void set_result_empty() override {}
  // Makes the cell if no value has arrived for it. Whether the cached result comes before or after
  // this call, the cell ends as a formula: here the kind is overwritten, and Keep leaves a formula
  // alone.
  void commit() override { grid_[at_].Kind = TCellKind::Formula; }

private:
  TGrid& grid_;
  std::pair<ss::row_t, ss::col_t> at_{0, 0};
};

class TArrayFormula final : public ss::iface::import_array_formula {
public:
  explicit TArrayFormula(TGrid& grid) : grid_(grid) {}
  void set_range(const ss::range_t& range) override { range_ = range; }
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_result_string(ss::row_t, ss::col_t, std::string_view) override {}
  void set_result_value(ss::row_t, ss::col_t, double) override {}
  void set_result_bool(ss::row_t, ss::col_t, bool) override {}
  void set_result_empty(ss::row_t, ss::col_t) override {}
  // Both ends of the range belong to it: A1:B2 marks four cells, not only the one that holds the
  // formula.
  void commit() override {
    for (ss::row_t r = range_.first.row; r <= range_.last.row; ++r)
      for (ss::col_t c = range_.first.column; c <= range_.last.column; ++c) grid_[{r, c}].Kind = TCellKind::Formula;
  }

private:
  TGrid& grid_;
  ss::range_t range_{};
};

// One sheet's cells as the file stores them; nothing is converted.
class TSheet final : public ss::iface::import_sheet {
public:
  // `keep` is true for the first sheet only; the others take the reader's value calls and drop
  // them.
  TSheet(TStrings& strings, bool keep) : strings_(strings), keep_(keep) {}
  TGrid Grid;

  ss::iface::import_formula* get_formula() override { return &formula_; }
  ss::iface::import_array_formula* get_array_formula() override { return &arrayFormula_; }
  // A cell whose type the reader leaves open is taken as the text it holds, without guessing a
  // number or a date from it.
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { Put(row, col, TCellKind::String, s); }
  // The text is resolved before Put looks at keep_, so the strings of a dropped .ods sheet are
  // claimed as well.
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override {
    Put(row, col, TCellKind::String, strings_.CellText(id));
  }
  // The number itself is dropped: "007" stored as 7 cannot be won back, so only the kind is
  // recorded for the message.
  void set_value(ss::row_t row, ss::col_t col, double) override { Put(row, col, TCellKind::Number, ""); }
  void set_bool(ss::row_t row, ss::col_t col, bool) override { Put(row, col, TCellKind::Bool, ""); }
  void set_date_time(ss::row_t row, ss::col_t col, int, int, int, int, int, double) override {
    Put(row, col, TCellKind::Date, "");
  }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  // `size` counts the rows below the source cell: row 3 with size 2 fills rows 4 and 5. A source
  // cell without an entry leaves nothing to copy.
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override {
    if (!keep_) return;
    const auto it = Grid.find({row, col});
    if (it == Grid.end()) return;
    const TCell copy = it->second;
    // The last row is checked before any copy is made, in 64 bits so that the sum cannot overflow.
    // A negative size is refused too, and reported at the source row.
    if (size < 0 || std::int64_t{row} + size >= MaxSheetRows) Outside(std::int64_t{row} + std::max<ss::row_t>(size, 0), col);
    for (ss::row_t r = 1; r <= size; ++r) Keep(row + r, col, copy.Kind, copy.Text);
  }
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
  // Every plain value comes through here, so the bounds are checked before the grid gets an entry.
  void Put(ss::row_t row, ss::col_t col, TCellKind kind, std::string_view text) {
    if (!keep_) return;
    if (row < 0 || col < 0 || row >= MaxSheetRows || col >= MaxSheetColumns) Outside(row, col);
    Keep(row, col, kind, text);
  }

  // Stores or replaces one cell and keeps the totals of the sheet. Repeated cells from
  // fill_down_cells come here as well, so each copy counts towards both limits.
  void Keep(ss::row_t row, ss::col_t col, TCellKind kind, std::string_view text) {
    const auto [it, added] = Grid.try_emplace({row, col});
    TCell& cell = it->second;
    // A formula's cached result arrives as a value; the cell stays a formula.
    if (cell.Kind == TCellKind::Formula) return;
    if (added && static_cast<std::int64_t>(Grid.size()) > MaxCells)
      throw ELimitPassed("die erste Tabelle hat mehr als " + CountText(MaxCells) +
                         " Zellen mit Inhalt, mehr als eine Sprache mit 4096 Einträgen braucht");
    // Only the difference is added, so that a cell written twice counts once: replacing 10 bytes
    // by 4 adds -6. The casts to a signed type are what make a negative step possible.
    textBytes_ += static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(cell.Text.size());
    if (textBytes_ > MaxCellTextBytes)
      throw ELimitPassed("die Zellen der ersten Tabelle halten zusammen mehr als " + SizeText(MaxCellTextBytes) +
                         " Text, mehr als eine Sprache mit 4096 Einträgen braucht");
    cell.Kind = kind;
    cell.Text = std::string(text);
  }

  // Always throws; Put and fill_down_cells go on to store the cell without a further test and
  // depend on that. The address is named only where it can be formed: row 4, column 2 gives "Zelle
  // C5", a negative or enormous column just "Eine Zelle".
  [[noreturn]] static void Outside(std::int64_t row, std::int64_t col) {
    const std::string at = col >= 0 && col < (std::int64_t{1} << 20) && row >= 0
                               ? "Zelle " + ColumnName(static_cast<int>(col)) + std::to_string(row + 1)
                               : "Eine Zelle";
    throw ELimitPassed(at + " liegt außerhalb des Bereichs, den eine Sprache braucht (höchstens " +
                       CountText(MaxSheetRows) + " Zeilen und " + CountText(MaxSheetColumns) + " Spalten, A bis " +
                       ColumnName(MaxSheetColumns - 1) + ")");
  }

  TStrings& strings_;
  bool keep_;
  std::int64_t textBytes_ = 0;
  // Both formula objects hold a reference to this sheet's Grid, so a TSheet must stay at its
  // address; TFactory therefore keeps the sheets behind unique_ptr.
  TFormula formula_{Grid};
  TArrayFormula arrayFormula_{Grid};
};

// Styles and settings the readers pass on; the cells' types are all that counts here.
class TIgnoredStyles final : public ss::iface::import_styles {
public:
  void set_font_count(std::size_t) override {}
  void set_font_bold(bool) override {}
  void set_font_italic(bool) override {}
  void set_font_name(std::string_view) override {}
  void set_font_size(double) override {}
  void set_font_underline(ss::underline_t) override {}
  void set_font_underline_width(ss::underline_width_t) override {}
  void set_font_underline_mode(ss::underline_mode_t) override {}
  void set_font_underline_type(ss::underline_type_t) override {}
  void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_strikethrough_style(ss::strikethrough_style_t) override {}
  void set_strikethrough_type(ss::strikethrough_type_t) override {}
  void set_strikethrough_width(ss::strikethrough_width_t) override {}
  void set_strikethrough_text(ss::strikethrough_text_t) override {}
  // The interface wants an index back from each commit. 0 will do throughout, as
  // TSheet::set_format ignores the index it is given.
  std::size_t commit_font() override { return 0; }
  void set_fill_count(std::size_t) override {}
  void set_fill_pattern_type(ss::fill_pattern_t) override {}
  void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  std::size_t commit_fill() override { return 0; }
  void set_border_count(std::size_t) override {}
  void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
  void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
  std::size_t commit_border() override { return 0; }
  void set_cell_hidden(bool) override {}
  void set_cell_locked(bool) override {}
  void set_cell_print_content(bool) override {}
  void set_cell_formula_hidden(bool) override {}
  std::size_t commit_cell_protection() override { return 0; }
  void set_number_format_count(std::size_t) override {}
  void set_number_format_identifier(std::size_t) override {}
  void set_number_format_code(std::string_view) override {}
  std::size_t commit_number_format() override { return 0; }
  void set_cell_xf_count(std::size_t) override {}
  void set_cell_style_xf_count(std::size_t) override {}
  void set_dxf_count(std::size_t) override {}
  void set_xf_font(std::size_t) override {}
  void set_xf_fill(std::size_t) override {}
  void set_xf_border(std::size_t) override {}
  void set_xf_protection(std::size_t) override {}
  void set_xf_number_format(std::size_t) override {}
  void set_xf_style_xf(std::size_t) override {}
  void set_xf_apply_alignment(bool) override {}
  void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
  void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
  std::size_t commit_cell_xf() override { return 0; }
  std::size_t commit_cell_style_xf() override { return 0; }
  std::size_t commit_dxf() override { return 0; }
  void set_cell_style_count(std::size_t) override {}
  void set_cell_style_name(std::string_view) override {}
  void set_cell_style_xf(std::size_t) override {}
  void set_cell_style_builtin(std::size_t) override {}
  void set_cell_style_parent_name(std::string_view) override {}
  std::size_t commit_cell_style() override { return 0; }
};

class TIgnoredSettings final : public ss::iface::import_global_settings {
public:
  // The origin would be needed to turn date numbers into dates; set_date_time discards the values,
  // so it can be dropped.
  void set_origin_date(int, int, int) override {}
  void set_default_formula_grammar(ss::formula_grammar_t) override {}
  // No formula is parsed here, only marked, so no grammar has to be named.
  ss::formula_grammar_t get_default_formula_grammar() const override { return ss::formula_grammar_t::unknown; }
  void set_character_set(orcus::character_set_t) override {}
};

// Cell addresses as the files write them ("B7", "$B$7", "A1:C9"), which the
// readers ask to have resolved.
class TAddresses final : public ss::iface::import_reference_resolver {
public:
  // Takes the sheet name off up to the last '!', then reads letters and digits. "AA10" gives 1 *
  // 26 + 1 = 27 and 10, which become column 26 and row 9, counted from 0. A missing part becomes
  // 0, so "B" is read as B1.
  ss::src_address_t resolve_address(std::string_view a) override {
    ss::src_address_t at{0, 0, 0};
    if (const auto bang = a.rfind('!'); bang != std::string_view::npos) a.remove_prefix(bang + 1);
    std::size_t k = 0;
    if (k < a.size() && a[k] == '$') ++k;
    // Columns and rows far past any sheet stop counting there: the cell is then refused as outside.
    int col = 0;
    for (; k < a.size() && a[k] >= 'A' && a[k] <= 'Z'; ++k)
      if (col < (1 << 20)) col = col * 26 + (a[k] - 'A' + 1);
    if (k < a.size() && a[k] == '$') ++k;
    int row = 0;
    // The bound is tested before each multiplication, so the row stays at or below 999999999 and
    // fits a 32-bit int; the columns are capped in the same way above.
    for (; k < a.size() && a[k] >= '0' && a[k] <= '9' && row < 100000000; ++k) row = row * 10 + (a[k] - '0');
    at.column = col > 0 ? col - 1 : 0;
    at.row = row > 0 ? row - 1 : 0;
    return at;
  }
  ss::src_range_t resolve_range(std::string_view r) override {
    const auto colon = r.find(':');
    const auto first = resolve_address(r.substr(0, colon));
    // A lone address such as "B7" is a range of one cell, with the same start and end.
    return {first, colon == std::string_view::npos ? first : resolve_address(r.substr(colon + 1))};
  }
};

// Connects the reader to the collecting classes: liborcus asks it for the interfaces and calls
// them while parsing, and ReadWorkbook takes the result from Sheets afterwards. The sheets refer
// to Strings, so the factory has to outlive both the filter and any use of a grid.
class TFactory final : public ss::iface::import_factory {
public:
  explicit TFactory(bool ods) : Strings(ods) {}
  TStrings Strings;
  TAddresses Addresses;
  TIgnoredStyles Styles;
  TIgnoredSettings Settings;
  std::vector<std::unique_ptr<TSheet>> Sheets;

  ss::iface::import_styles* get_styles() override { return &Styles; }
  ss::iface::import_global_settings* get_global_settings() override { return &Settings; }
  ss::iface::import_shared_strings* get_shared_strings() override { return &Strings; }
  ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
    return &Addresses;
  }
  ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
    // Sheets.empty() is evaluated before the new sheet goes in, so it is true for the first sheet
    // alone.
    Sheets.push_back(std::make_unique<TSheet>(Strings, Sheets.empty()));
    names_.emplace_back(name);
    return Sheets.back().get();
  }
  // A linear search that returns the first sheet of that name, or null where there is none.
  ss::iface::import_sheet* get_sheet(std::string_view name) override {
    for (std::size_t k = 0; k < names_.size(); ++k)
      if (names_[k] == name) return Sheets[k].get();
    return nullptr;
  }
  ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
    return index >= 0 && static_cast<std::size_t>(index) < Sheets.size() ? Sheets[index].get() : nullptr;
  }
  // Nothing is left to do: the cells are already in the grids when the reader finishes.
  void finalize() override {}

private:
  // Runs parallel to Sheets: the same position means the same sheet, so both may only grow
  // together, in append_sheet.
  std::vector<std::string> names_;
};

// The middle of the message "Zelle B3 ist als Zahl gespeichert, nicht als Text".
const char* KindName(TCellKind kind) {
  switch (kind) {
    case TCellKind::Number: return "als Zahl";
    case TCellKind::Date: return "als Datum";
    case TCellKind::Bool: return "als Wahrheitswert";
    case TCellKind::Formula: return "als Formel";
    case TCellKind::String: break;
  }
  return "als Text";
}

}  // namespace

// Works in three steps: the archive is checked, liborcus fills the factory, and the first sheet's
// grid is turned into records. The grid is sorted by row and then column, which both loops below
// depend on.
std::vector<TRecord> ReadWorkbook(std::string_view bytes, TWorkbookKind kind) {
  const bool xlsx = kind == TWorkbookKind::Xlsx;
  const std::string fail = xlsx ? "keine lesbare .xlsx-Datei: " : "keine lesbare .ods-Datei: ";
  TFactory factory(!xlsx);
  // This has to come before the filter runs: entities are checked before liborcus parses the XML,
  // and Own must be filled by the time set_string asks for the first text.
  CheckZip(bytes, {MaxZipMembers, MaxZipMemberBytes, MaxZipTotalBytes}, xlsx ? ".xlsx" : ".ods",
           [&](const std::string& name, std::string_view xml) {
             RefuseUnknownEntities(xml, name, fail);
             if (xlsx && name == "xl/sharedStrings.xml") factory.Strings.Own = ReadSharedStrings(xml, MaxStrings, fail);
           });
  // Errors raised by the callbacks, such as ELimitPassed, already carry a finished message and
  // pass through unchanged. Other standard exceptions are reworded as an unreadable file.
  try {
    if (kind == TWorkbookKind::Xlsx) {
      orcus::orcus_xlsx filter(&factory);
      filter.read_stream(bytes);
    } else {
      orcus::orcus_ods filter(&factory);
      filter.read_stream(bytes);
    }
  } catch (const EPlacedError&) {
    throw;
  } catch (const std::exception& e) {
    // The reader's own words where it has any; some of its errors have none.
    std::string why = e.what();
    while (!why.empty() && (why.back() == ' ' || why.back() == ':')) why.pop_back();
    throw EPlacedError(fail + (why.empty() ? std::string("ihr Aufbau ist beschädigt") : why));
  }
  // A workbook without a sheet gives no records rather than an error.
  if (factory.Sheets.empty()) return {};
  const TGrid& grid = factory.Sheets.front()->Grid;

  // The header row says which columns are read; cells right of it are the translator's.
  ss::col_t width = 0;
  if (!grid.empty()) {
    const ss::row_t first = grid.begin()->first.first;
    // The last cell of the first filled row sets the width: headers in A, B and D give 0, 1, 3 and
    // so a width of 4. That row need not be row 1 of the sheet.
    for (auto it = grid.begin(); it != grid.end() && it->first.first == first; ++it) width = it->first.second + 1;
  }
  std::vector<TRecord> records;
  TImportProblems converted;  // every cell the spreadsheet stored as other than text
  for (auto it = grid.begin(); it != grid.end();) {
    const ss::row_t row = it->first.first;
    TRecord rec;
    rec.Line = row + 1;
    // Each record gets the full width, so a cell the file leaves out reads as an empty field and
    // the columns keep their positions.
    rec.Fields.resize(static_cast<std::size_t>(width));
    bool any = false;
    for (; it != grid.end() && it->first.first == row; ++it) {
      const ss::col_t col = it->first.second;
      // Skipped before the kind is looked at, so the translator may keep numbers and formulas to
      // the right of the header.
      if (col >= width) continue;
      const TCell& cell = it->second;
      if (cell.Kind != TCellKind::String) {
        converted.Add(row + 1, "Zelle " + ColumnName(col) + std::to_string(row + 1) + " ist " + KindName(cell.Kind) +
                                   " gespeichert, nicht als Text; bitte die Spalte als Text (Zahlenformat \"@\") "
                                   "formatieren und den Text neu eingeben");
        // The cell does not count as content; reading goes on so that further cells of this sort
        // are found as well.
        continue;
      }
      rec.Fields[static_cast<std::size_t>(col)] = FromCellText(cell.Text);
      any = any || !cell.Text.empty();
    }
    // The first row is kept even when it is empty, so that the first record stays the header row;
    // later rows without text are dropped.
    if (any || records.empty()) records.push_back(std::move(rec));
    // Tested after each row, so reading stops at the first record too many, and the error names
    // its row. The header counts as a record here.
    if (static_cast<int>(records.size()) > MaxRecords)
      throw EPlacedError("mehr Zeilen mit Inhalt, als eine Sprache Einträge haben kann (höchstens " +
                             CountText(MaxTexts) + " und die Kopfzeile)",
                         row + 1);
  }
  // Raised only after the last row, so that one message lists all the cells to be corrected; no
  // records are returned in that case.
  converted.RaiseIfAny();
  return records;
}

// Checks first, then writes through a temporary, so a refusal of an overlong cell leaves an
// existing file at `path` untouched.
void WriteXlsx(const std::string& path, const TTextTable& table, const std::vector<int>& slots,
               const TTextTable* source, const std::string& code) {
  // Refused before the file exists: a workbook with a cut text would import as that cut text.
  RefuseOverlongCells(path, table, slots, source);
  // Message and line are kept and only the file name is exchanged, so that the user reads the name
  // they chose. Exceptions of other types pass through as they are.
  try {
    WriteOutputFileByName(path, [&](const std::string& file) { WriteXlsxFile(file, table, slots, source, code); });
  } catch (const EPlacedError& e) {
    // The writer names the temporary it wrote.
    throw EPlacedError(e.Text(), e.Line(), path);
  }
}

}  // namespace vorlix::formats
