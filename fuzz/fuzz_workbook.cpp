// The workbook reader on arbitrary bytes: the first byte chooses .xlsx or
// .ods, the rest is the archive. Every input either gives records within the
// bounds of a language or raises EPlacedError with a German text, within
// the memory the archive's bounds allow.

#include "fuzz/check.h"
#include "exchange/changes.h"
#include "exchange/filelanguage.h"
#include "exchange/limits.h"
#include "exchange/placederror.h"
#include "workbook/workbook.h"

#include <cstdint>
#include <string_view>
#include <utility>

using namespace vorlix;
using namespace vorlix::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = data[0] & 1 ? TWorkbookKind::Ods : TWorkbookKind::Xlsx;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<TRecord> records;
  try {
    TWorkbookContents workbook = ReadWorkbook(bytes, kind, vorlix::TCodePage::Windows1252());
    FUZZ_CHECK(workbook.Language.empty() || IsRecordableCode(workbook.Language));
    records = std::move(workbook.Records);
  } catch (const EPlacedError& e) {
    FUZZ_CHECK(!e.Text().empty());
    FUZZ_CHECK(!e.Text().ends_with(": ") && e.Text().back() != ':');  // a reason follows every colon
    return 0;
  }
  FUZZ_CHECK(static_cast<int>(records.size()) <= MaxRecords);
  for (const auto& r : records) {
    FUZZ_CHECK(r.Line >= 1 && r.Line <= MaxSheetRows);
    FUZZ_CHECK(r.Fields.size() == records.front().Fields.size());
    FUZZ_CHECK(static_cast<int>(r.Fields.size()) <= MaxSheetColumns);
  }
  try {
    ChangesFromRecords(records, vorlix::TCodePage::Windows1252());
  } catch (const EPlacedError& e) {
    FUZZ_CHECK(!e.Text().empty());
  }
  return 0;
}
