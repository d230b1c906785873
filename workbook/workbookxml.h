#pragma once
// The XML of a workbook, read with expat: of an .xlsx the relationships that
// lead to its first sheet, its shared strings and that sheet; of an .ods
// content.xml, its first table. Nothing else of the archive is read. A
// document type declaration is refused, and with it every entity but XML's
// own five and character references.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorlix::formats {

enum class TCellKind { String, Number, Date, Bool, Formula };

struct TCell {
  TCellKind Kind = TCellKind::String;
  std::string Text;  // UTF-8, a String's only
};

// The cells of a sheet with content, by row and column (both from 0), as the
// file stores them: nothing is converted. Within the bounds of a language:
// rows, columns, cells and their text together.
using TGrid = std::map<std::pair<int, int>, TCell>;

// The unpacked bytes of a member of the archive, or nothing when it has none.
using TMemberReader = std::function<std::optional<std::string>(std::string_view name)>;

// The first sheet of an .xlsx, found through its relationships as a
// spreadsheet program finds it. Raises EPlacedError with what is wrong,
// naming `format` (".xlsx") as the kind of file.
TGrid ReadXlsxSheet(const TMemberReader& member, const std::string& format);

// The text of the custom document property `name` in a properties part
// (.xlsx: docProps/custom.xml, a <property name="…"> around its value;
// .ods: meta.xml, a <meta:user-defined meta:name="…">), or nothing when the
// part has none. Raises EPlacedError as above.
std::optional<std::string> ReadDocumentProperty(std::string_view xml, std::string_view name, const std::string& member,
                                                const std::string& format);

// The first table of an .ods's content.xml. Each paragraph of a cell is a
// line of its text. Raises EPlacedError as above.
TGrid ReadOdsSheet(std::string_view contentXml, const std::string& format);

}  // namespace vorlix::formats
