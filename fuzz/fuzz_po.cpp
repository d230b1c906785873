// vorlix-cli's PO import on arbitrary bytes: the gettext library's reader
// with our error callbacks, the message lines, the names of the entries and
// the texts back to Windows-1252. Every input either gives changes or raises
// EPlacedError; no exception may pass the library's C frames (that would
// abort here, since they cannot unwind it).

#include "fuzz/check.h"
#include "commands/applychanges.h"
#include "exchange/placederror.h"
#include "exchange/po.h"
#include "text/table.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace vorlix;
using namespace vorlix::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto table = fuzz::SmallLanguage({"MENU_START", "MENU_END", "CAR_1", "CAR_1"}, "alt\r\nzwei");
  TPoChanges po;
  try {
    po = ReadPoChanges(bytes, *table, vorlix::TCodePage::Windows1252());
  } catch (const EPlacedError& e) {
    FUZZ_CHECK(!e.Text().empty());
    FUZZ_CHECK(e.Line() >= 0);
    return 0;
  }
  FUZZ_CHECK(po.Untranslated >= 0 && po.Fuzzy >= 0);
  for (const auto& c : po.Changes) {
    FUZZ_CHECK(c.Index >= 0 && c.Index < 4);
    FUZZ_CHECK(c.Text.find('\0') == std::string::npos);
  }
  const auto before = std::make_unique<TTextTable>(*table);
  try {
    const TApplied applied = ApplyChanges(*table, po.Changes, vorlix::TCodePage::Windows1252());
    FUZZ_CHECK(applied.Changed >= 0 && applied.Changed <= 4);
  } catch (const EPlacedError&) {
    for (int i = 0; i < 4; ++i) FUZZ_CHECK(table->Texts[i].Text == before->Texts[i].Text);
  }
  return 0;
}
