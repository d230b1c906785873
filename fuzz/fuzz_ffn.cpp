// Arbitrary bytes as a font: refused with its fault, or read with every
// glyph, kerning pair and atlas inside the bytes, measured and drawn without a fault.

#include "fuzz/check.h"
#include "fonts/drawing.h"
#include "fonts/ffn.h"

#include <cstdint>
#include <string>

using namespace vorlix::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const TFont font = ReadFont(bytes, true);
    FUZZ_CHECK(!font.Glyphs.empty());
    FUZZ_CHECK(font.RecordSize == 11 || font.RecordSize == 12 || font.RecordSize == 16);
    FUZZ_CHECK(static_cast<std::int64_t>(font.Glyphs.size()) * font.RecordSize <= static_cast<std::int64_t>(size));
    if (font.Atlas && font.Atlas->Complete) {
      const auto& a = *font.Atlas;
      const std::int64_t area = static_cast<std::int64_t>(a.Width) * a.Height;
      FUZZ_CHECK(a.Pixels + area * (a.Type == 0x7D ? 4 : 1) <= static_cast<std::int64_t>(size));
    }
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    FUZZ_CHECK(font.Width(all + "\r\n" + all) >= -255LL * 128);
    FUZZ_CHECK(font.Bytes().size() == 256);
    // Drawn, whatever the glyphs claim of the atlas: inside the picture, or not at all.
    if (const auto image = DrawText(font, std::string("AV \xb3\r\nq", 7)))
      FUZZ_CHECK(image->Rgba.size() == static_cast<std::size_t>(image->Width) * image->Height * 4);
  } catch (const EFontError& e) {
    FUZZ_CHECK(e.Offset() >= 0);
  }
  return 0;
}
