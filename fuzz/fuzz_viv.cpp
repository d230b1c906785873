// Arbitrary bytes as a .viv archive of a game folder: every font found in it
// has its place inside the archive, everything else is named as skipped, and
// however the members nest or overlap the search stays within its bounds.

#include "fuzz/check.h"
#include "fonts/finding.h"
#include "fonts/viv.h"

#include <cstdint>
#include <string>

using namespace vorlix::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TFontSet set;
  AddFontsOfBytes(bytes, "fe.viv", set);
  FUZZ_CHECK(static_cast<int>(set.Fonts.size()) <= MostFonts);
  for (const auto& f : set.Fonts) FUZZ_CHECK(f.Place.rfind("fe.viv", 0) == 0 && !f.Font.Glyphs.empty());
  for (const auto& s : set.Skipped) FUZZ_CHECK(s.Place.rfind("fe.viv", 0) == 0 && !s.Why.empty());
  try {
    for (const auto& m : ReadArchive(bytes)) FUZZ_CHECK(m.Offset + m.Size <= static_cast<std::int64_t>(size));
  } catch (const EFontError&) {
  }
  return 0;
}
