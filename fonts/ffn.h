#pragma once
// The game's bitmap fonts (FFN): the header, the glyph records, the kerning
// pairs and where the atlas image lies. A font is a stranger's file: every
// offset and size is checked against the bytes before anything is read, and
// a font that does not hold together is refused with EFontError saying
// where it broke.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix::fonts {

// Why a font or an archive could not be read, and at which byte.
enum class TFontFault {
  TooShort,          // fewer bytes than a header
  NotAFont,          // no FFN magic
  NoGlyphs,          // a glyph count of 0
  GlyphsOutside,     // the glyph records reach past the end
  KerningOutside,    // the kerning table reaches past the end
  NotAnArchive,      // no BIGF magic
  MembersOutside,    // the member list reaches past the end
  MemberOutside,     // a member's bytes lie past the archive's end
  NameUnterminated,  // a member's name does not end
  TooDeep,           // archives inside archives beyond the depth read
  TooLarge,          // a file beyond what is read at all
};

class EFontError : public std::runtime_error {
public:
  EFontError(TFontFault fault, std::int64_t offset);
  TFontFault Fault() const { return fault_; }
  std::int64_t Offset() const { return offset_; }

private:
  TFontFault fault_;
  std::int64_t offset_;
};

// The German text of a fault at its byte ("… (Byte 0x1c)").
std::string FontFaultText(TFontFault fault, std::int64_t offset);

struct TGlyph {
  std::uint16_t Code = 0;  // the byte of the 8-bit language file it is drawn for
  int Width = 0, Height = 0;
  int X = 0, Y = 0;  // in the atlas
  int Advance = 0;   // pixels to the next glyph
  int XOffset = 0, YOffset = 0;
};

// The atlas image as its header describes it; Pixels and Palette are
// offsets into the font's bytes, checked to lie inside them.
struct TAtlas {
  int Type = 0;  // 0x7B: 8 bits with a palette; 0x7D: 32 bits; others are not drawn
  int Width = 0, Height = 0;
  std::int64_t Pixels = 0;
  bool Complete = false;  // the pixels (and for 0x7B a palette) are all there
  int PaletteType = 0;    // 0x22/0x24: 3 bytes a colour; 0x2A: 4
  int PaletteColours = 0;
  std::int64_t Palette = 0;
  // The pixels and the palette as the file holds them, when the reader was
  // asked to keep them (for drawing) and the atlas is Complete.
  std::string PixelBytes, PaletteBytes;
};

// The largest font read; game fonts are a few hundred kilobytes.
inline constexpr std::int64_t LargestFont = 32LL << 20;

struct TFont {
  std::string Magic;  // "FNTF" and its kin
  int Version = 0;
  int RecordSize = 0;  // 11, 12 or 16 bytes a glyph
  int Ascent = 0, Descent = 0;
  std::vector<TGlyph> Glyphs;                                // in the file's order
  std::map<std::pair<int, int>, int> Kerning;                // (left, right) code -> pixels added between them
  std::optional<TAtlas> Atlas;                               // none when the font names none
  // The first glyph of each of the 256 bytes (as a lookup from the start
  // finds it), -1 for none; made by ReadFont, again by Index() after changes.
  std::vector<int> ByteGlyph;
  void Index();
  int LineHeight() const { return Ascent + Descent; }
  // The glyph for a code, or null.
  const TGlyph* Find(int code) const;
  // Whether a glyph answers to each of the 256 bytes.
  std::vector<bool> Bytes() const;
  // The width in pixels of `line` (bytes of the 8-bit file): each glyph's
  // advance and the kerning between neighbours; a byte without a glyph adds nothing.
  long long LineWidth(std::string_view line) const;
  // The widest line of `text`, its lines split at LF (a CR before it is no glyph).
  long long Width(std::string_view text) const;
};

// Whether the bytes begin as a font does.
bool LooksLikeFont(std::string_view bytes);

// Reads a font; raises EFontError. With `keepImage` a complete atlas keeps
// its pixels and palette.
TFont ReadFont(std::string_view bytes, bool keepImage = false);

}  // namespace vorlix::fonts
