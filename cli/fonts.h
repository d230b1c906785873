#pragma once
// `fonts`: the game's bitmap fonts listed with what they can draw; and the
// fonts every command that measures texts reads (the game's, or --fonts).

#include "codepage/codepage.h"
#include "fonts/finding.h"
#include "commands/checking.h"
#include "install/installation.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::cli {

// The fonts of the game, or those --fonts names (UTF-8 as typed; a folder,
// a font or an archive), with their atlas images for drawing when
// `keepImages`. Raises EUsageError when --fonts names nothing there is.
fonts::TFontSet LoadFonts(const TGame& game, const std::string& fontsOption, bool keepImages = false);

// The bytes a font has glyphs for, in the run's code page, joined to ranges
// where they run on: "A–Z a–z 0xB3". Bytes that show nothing (space,
// control bytes, those the code page leaves undefined) by their number.
std::string ByteRanges(const std::vector<bool>& has, const TCodePage& codePage);

// check's lines for the fonts: the hints under their heading, and the
// fonts skipped or the notice that none were found.
// `fontCount`: how many fonts were read.
void PrintFontHints(const std::vector<formats::TLanguageFontHints>& all,
                    const std::vector<std::optional<std::string>>& keys, std::size_t fontCount,
                    const TCodePage& codePage, std::ostream& out);
// Each line begins with `prefix`.
void PrintFontNotices(const fonts::TFontSet& set, std::ostream& out, const std::string& prefix = {});
// The same hints as JSON items ("glyph-missing", "glyph-missing-in-some", "wider-in-pixels").
// Beside kind, language, index (the first entry), key and message: byte,
// character, entries and fonts (the places lacking it, [] for every font),
// or font, width and budget (pixels) and alsoIn.
void FontHintsAsJson(const std::vector<formats::TLanguageFontHints>& all,
                     const std::vector<std::optional<std::string>>& keys, std::size_t fontCount,
                     const TCodePage& codePage, std::vector<std::string>& items);
// The fonts read and those skipped, as check's JSON document holds them.
std::string FontsJson(const fonts::TFontSet& set);
std::string SkippedFontsJson(const fonts::TFontSet& set);

}  // namespace vorlix::cli
