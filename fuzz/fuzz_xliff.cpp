// vorlix-cli's XLIFF import on arbitrary bytes: expat's parse of the units,
// the ids and resnames matched to the entries, the targets turned into the
// code page. Every input either gives changes or raises EPlacedError.

#include "fuzz/check.h"
#include "exchange/changes.h"
#include "exchange/placederror.h"
#include "exchange/xliff.h"
#include "text/table.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace vorlix;
using namespace vorlix::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto table = fuzz::SmallLanguage({"MENU_START", "MENU_END", "CAR_1", "CAR_1"}, "alt\r\nzwei");
  // The first byte chooses whether units that are not done count.
  const bool onlyTranslated = size > 0 && (data[0] & 1);
  TXliffChanges xliff;
  try {
    xliff = ReadXliffChanges(bytes, *table, onlyTranslated, TCodePage::Windows1252());
  } catch (const EPlacedError& e) {
    FUZZ_CHECK(!e.Text().empty());
    FUZZ_CHECK(e.Line() >= 0);
    return 0;
  }
  FUZZ_CHECK(xliff.Untranslated >= 0 && xliff.NotDone >= 0);
  for (const auto& c : xliff.Changes) {
    FUZZ_CHECK(c.Index >= 0 && c.Index < 4);
    FUZZ_CHECK(c.Text.find('\0') == std::string::npos);
  }
  return 0;
}
