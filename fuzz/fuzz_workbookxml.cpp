// The XML of a workbook without its archive, which fuzz_workbook's inputs
// rarely get through (every member carries its checksum): the first byte
// chooses .ods (content.xml is the rest) or .xlsx, whose rest is split at
// zero bytes into the sheet, the shared strings, xl/workbook.xml and its
// relationships; a part left out is the one of a plain export. Every input
// gives cells within the bounds of a language or raises EPlacedError with a
// German text.

#include "fuzz/check.h"
#include "exchange/limits.h"
#include "exchange/placederror.h"
#include "workbook/workbookxml.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace vorlix;
using namespace vorlix::formats;

namespace {

const char* const Plain[] = {
    "<worksheet><sheetData/></worksheet>",
    "<sst/>",
    "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Texte\" r:id=\"rId1\"/></sheets></workbook>",
    "<Relationships><Relationship Id=\"rId1\" Type=\"t/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"t/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>",
};
const char* const Names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                             "xl/_rels/workbook.xml.rels"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool ods = data[0] & 1;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  TGrid grid;
  try {
    if (ods) {
      grid = ReadOdsSheet(rest, ".ods");
    } else {
      std::vector<std::string> parts(Plain, Plain + 4);
      std::size_t at = 0;
      for (std::size_t k = 0; k < parts.size() && at <= rest.size(); ++k) {
        const std::size_t end = std::min(rest.find('\0', at), rest.size());
        parts[k] = std::string(rest.substr(at, end - at));
        at = end + 1;
      }
      grid = ReadXlsxSheet(
          [&](std::string_view name) -> std::optional<std::string> {
            for (std::size_t k = 0; k < parts.size(); ++k)
              if (name == Names[k]) return parts[k];
            return std::nullopt;
          },
          ".xlsx");
    }
  } catch (const EPlacedError& e) {
    FUZZ_CHECK(!e.Text().empty());
    FUZZ_CHECK(!e.Text().ends_with(": ") && e.Text().back() != ':');
    return 0;
  }
  FUZZ_CHECK(static_cast<std::int64_t>(grid.size()) <= MaxCells);
  std::int64_t text = 0;
  for (const auto& [at, cell] : grid) {
    FUZZ_CHECK(at.first >= 0 && at.first < MaxSheetRows && at.second >= 0 && at.second < MaxSheetColumns);
    text += static_cast<std::int64_t>(cell.Text.size());
  }
  FUZZ_CHECK(text <= MaxCellTextBytes);
  return 0;
}
