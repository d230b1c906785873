#pragma once
// Finding the game's fonts: every .ffn file (any case) a few folders under
// the game's folder, and every font inside a .viv archive there (archives
// inside archives too, to a bounded depth). A game folder is a stranger's:
// no link is followed out of it, no folder link is entered, and a font that
// cannot be read is named with the reason and skipped.

#include "fonts/ffn.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::fonts {

struct TFoundFont {
  std::string Place;  // "FrontEnd/fe.viv:title.ffn": the path under the searched folder, members after ':'
  TFont Font;
};

struct TSkippedFont {
  std::string Place;
  std::string Why;  // German
};

struct TFontSet {
  std::vector<TFoundFont> Fonts;  // in the order found: folders by name, members in their archive's order
  std::vector<TSkippedFont> Skipped;
};

// How deep the search goes: folders under the searched one, archives inside archives.
inline constexpr int DeepestFolder = 4;
inline constexpr int DeepestArchive = 4;
// What one search reads at most, whatever the archives claim.
inline constexpr int MostFonts = 256;
inline constexpr long long MostGlyphs = 1 << 20;
inline constexpr long long MostArchiveMembers = 1 << 18;
inline constexpr long long MostImageBytes = 256LL << 20;

// The fonts under `folder` (in the code page of names, as the game's folder
// is). With `keepImages` each font keeps its atlas's pixels, for drawing.
TFontSet FindFonts(const std::string& folder, bool keepImages = false);

// The fonts `--fonts` names: a folder searched as FindFonts does, else one
// font file or one archive. The places of a file's fonts begin with its name.
TFontSet FontsAt(const std::string& path, bool keepImages = false);

// The fonts of one file's bytes named `place`: a font, or an archive whose
// fonts are added (for the fuzz target and tests, without files).
void AddFontsOfBytes(std::string_view bytes, const std::string& place, TFontSet& set, bool keepImages = false);

// The font whose place is `name`, or whose place ends with it after a '/'
// or ':' ("title.ffn"); null when none or more than one do.
const TFoundFont* FindFontNamed(const TFontSet& set, const std::string& name);

}  // namespace vorlix::fonts
