#pragma once
// What the game's fonts say about a language's texts: characters no font
// (or only some fonts) has a glyph for, and lines wider in pixels than any
// other language's for the same entry in the same font. A glyph answers to
// the byte of the 8-bit file, whatever its picture shows: that these checks
// cannot see.

#include "fonts/finding.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

// The bytes of a text that the game draws with glyphs, its lines split by
// LF: no other control bytes (CR included), printf placeholders left out
// (the game fills them in), "%%" as the one '%' it shows.
std::string DrawnText(const std::string& text);

struct TGlyphHint {
  unsigned char Byte = 0;
  int Entries = 0;                  // how many entries use it
  int First = 0;                    // the first of them, by file position
  std::vector<std::string> Lacking;  // places of the fonts without it; empty: no font has it
};

// Per byte used in `texts` (by file position; unreadable ones left out):
// those no font of `fonts` has, then those only some lack, each in byte order.
std::vector<TGlyphHint> FindGlyphHints(const std::vector<std::optional<std::string>>& texts,
                                       const std::vector<fonts::TFoundFont>& fonts);

struct TWidthHint {
  int Index = 0;
  std::string Font;            // the font where the text exceeds most
  long long Mine = 0, Budget = 0;  // pixels of the widest line, this text's and the other languages'
  std::vector<std::string> AlsoIn;  // the other fonts where it is wider too
};

// Entries whose widest line is wider, in some font, than the widest line
// any of `others` has for them in that font (nothing where they have no
// text there). One hint per entry, naming the font with the largest excess.
std::vector<TWidthHint> FindWidthHints(const std::vector<std::optional<std::string>>& texts,
                                       const std::vector<const std::vector<std::optional<std::string>>*>& others,
                                       const std::vector<fonts::TFoundFont>& fonts);

// The widest line in pixels the other languages have for an entry, in the
// font that gives the largest: the pixel budget exports carry beside the
// character budget.
struct TPixelBudget {
  long long Pixels = 0;  // 0 where no other language has a text
  std::string Font;      // its place
};
std::vector<TPixelBudget> PixelBudgets(const std::vector<const std::vector<std::optional<std::string>>*>& others,
                                       int entries, const std::vector<fonts::TFoundFont>& fonts);

}  // namespace vorlix::formats
