// vorlix-cli's CSV import on arbitrary bytes: the decoding, the parser, the
// changes it makes of the records, and applying them to a small loaded
// language. Every input either gives changes or raises EPlacedError.

#include "fuzz/check.h"
#include "commands/applychanges.h"
#include "exchange/csv.h"
#include "exchange/placederror.h"
#include "text/table.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace vorlix;
using namespace vorlix::formats;

namespace {

// What the parser reads, written back by our own writer, reads the same.
void CheckRoundTrip(const std::string& text, char separator) {
  std::vector<TRecord> records;
  try {
    records = ParseCsv(text, separator);
  } catch (const EPlacedError&) {
    return;
  }
  std::string written;
  std::vector<TRecord> kept;
  for (auto& r : records) {
    // A record of one empty field is an empty line, which CSV cannot tell from none.
    if (r.Fields.size() == 1 && r.Fields[0].empty()) continue;
    written += CsvRecord(r.Fields, separator);
    kept.push_back(std::move(r));
  }
  const auto again = ParseCsv(written, separator);
  FUZZ_CHECK(again.size() == kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) FUZZ_CHECK(again[i].Fields == kept[i].Fields);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The file is read as UTF-8 (or UTF-16 by its mark) or, on request, in a
  // single-byte encoding: Windows-1252, ISO-8859-3 (which leaves bytes
  // undefined) or KOI8-R; the last byte of the input chooses, so that every
  // way is explored, and the advice for a file that is not UTF-8 weighs
  // Windows-1251 against KOI8.
  const vorlix::TCodePage cp = vorlix::TCodePage::Windows1252();
  const int way = size > 0 ? data[size - 1] & 3 : 0;
  const TCsvEncoding encoding = way == 1   ? TCsvEncoding(cp)
                                : way == 2 ? vorlix::TCodePage::FindFileEncoding("ISO-8859-3")
                                : way == 3 ? vorlix::TCodePage::FindFileEncoding("KOI8-R")
                                           : std::nullopt;
  std::string text;
  try {
    text = CsvInputText(std::string(bytes), encoding, size > 1 && (data[0] & 1) ? *vorlix::TCodePage::Find(1251) : cp);
  } catch (const EPlacedError&) {
    return 0;
  }
  CheckRoundTrip(text, ',');
  CheckRoundTrip(text, ';');

  std::vector<TChange> changes;
  try {
    changes = ChangesFromRecords(ParseCsv(text, DetectSeparator(text)), cp);
  } catch (const EPlacedError&) {
    return 0;
  }
  for (const auto& c : changes) {
    FUZZ_CHECK(c.Index >= 0);
    FUZZ_CHECK(c.Line >= 1);
    // A zero byte would end the text early in the game's files.
    FUZZ_CHECK(c.Text.find('\0') == std::string::npos);
  }

  auto table = fuzz::SmallLanguage({"MENU_START", "MENU_END", "CAR_1"}, "alt");
  const auto before = std::make_unique<TTextTable>(*table);
  try {
    const TApplied applied = ApplyChanges(*table, changes, cp);
    FUZZ_CHECK(applied.Changed >= 0 && applied.Changed <= 3);
    FUZZ_CHECK(applied.BreaksRestored >= 0 && applied.BreaksRestored <= 3);
  } catch (const EPlacedError&) {
    // A refused import changes nothing.
    for (int i = 0; i < 3; ++i) FUZZ_CHECK(table->Texts[i].Text == before->Texts[i].Text);
  }
  FUZZ_CHECK(table->TextCount == 3);
  for (int i = 0; i < 3; ++i) {
    FUZZ_CHECK(table->Texts[i].Key == before->Texts[i].Key);
    FUZZ_CHECK(table->Texts[i].OrigIndex == before->Texts[i].OrigIndex);
  }
  return 0;
}
