#pragma once
// Builds the game's bitmap fonts (FFN) and BIGF archives (.viv) for tests
// and fuzz seeds, byte by byte from the layout the format's descriptions give.

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vorlix::test {

struct TTestGlyph {
  int Code = 0;
  int Width = 0, Height = 0, X = 0, Y = 0;
  int Advance = 0;
  int XOffset = 0, YOffset = 0;
  int WideAdvance = 0;  // 16-byte records only
};

struct TTestFont {
  std::string Magic = "FNTF";
  int Version = 300;   // below 200: 11-byte records; 200-309: 12; above: 12 (16 with Wide)
  bool Wide = false;   // 16-byte records (version 321 and later)
  int Ascent = 10, Descent = 3;
  std::vector<TTestGlyph> Glyphs;
  std::vector<std::tuple<int, int, int>> Kerning;  // left, right, amount
  // The atlas: 0 for none, 0x7D (32 bits, BGRA) or 0x7B (8 bits, palette 0x2A).
  int AtlasType = 0x7D;
  int AtlasWidth = 0, AtlasHeight = 0;
  std::string Pixels;   // as the file holds them
  std::string Palette;  // 0x7B: 4 bytes a colour
};

// A font with one glyph for each byte of `bytes`, each `advance` pixels wide,
// drawn as a filled box in a 32-bit atlas (one row of boxes).
TTestFont SimpleFont(const std::string& bytes, int advance = 6);

// The bytes of a font file.
std::string FontFile(const TTestFont& font);

// A BIGF archive holding the members in order.
std::string ArchiveFile(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace vorlix::test
