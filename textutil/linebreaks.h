#pragma once
// Line breaks: the game breaks its texts with CR LF, the files it exchanges
// often with a bare LF.

#include "text/table.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlix::formats {

// True when the texts of `table` that break lines mostly do so with CR LF
// alone: the form a new line break of this language takes.
bool BreaksWithCrLf(const TTextTable& table);

// The game breaks lines with CR LF; spreadsheets and translation editors
// give a bare LF. A text whose every break is a bare LF gets CR LF when the
// entry's current text breaks with CR LF and holds no bare LF; when the
// current text has no break at all, the reference text decides the same
// way; when neither has one, `languageCrLf` (BreaksWithCrLf). Anything else
// is kept as given. Sets `restored` when it changed the text.
std::string RestoreBreaks(std::string text, std::string_view current, std::string_view reference, bool& restored,
                          bool languageCrLf = false);

// The position of the first LF without a CR before it, or npos.
std::size_t FindBareLf(std::string_view text);
inline bool HasBareLf(std::string_view text) { return FindBareLf(text) != std::string_view::npos; }

}  // namespace vorlix::formats
