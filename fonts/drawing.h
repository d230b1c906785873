#pragma once
// A text drawn with a font's own glyph pictures, as the game would draw it:
// each byte of the 8-bit text with the glyph of that code, at the glyph's
// offsets, moved on by its advance and the kerning between neighbours, a
// line height for each line.

#include "fonts/ffn.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlix::fonts {

struct TImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;  // rows from the top, 4 bytes a pixel
};

enum class TDrawFault {
  NoAtlas,         // the font names no atlas image
  UnknownAtlas,    // an atlas of a type the descriptions leave open (only 0x7B and 0x7D are drawn)
  AtlasIncomplete, // its pixels or palette reach past the end, or were not kept
};

// The German text of a fault.
std::string DrawFaultText(TDrawFault fault, int atlasType);

// The largest picture drawn, in pixels a side.
inline constexpr int LargestPicture = 8192;

// Draws `text` (lines split at LF; CR and other control bytes draw
// nothing) on a dark background with a margin. A byte without a glyph is
// marked by a red frame of half the line height's width, so that it shows;
// the game would draw nothing there. Nothing, and the fault, when the atlas
// cannot be drawn. The glyph's y offset is taken from the line's top.
std::optional<TImage> DrawText(const TFont& font, std::string_view text, TDrawFault* fault = nullptr);

}  // namespace vorlix::fonts
