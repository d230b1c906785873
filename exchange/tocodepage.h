#pragma once
// The UTF-8 texts of an exchange file turned into the code page of the run.

#include "codepage/codepage.h"

#include <optional>
#include <string>

namespace vorlix::formats {

// UTF-8 to `codePage` for a text of line `line`; raises EPlacedError naming
// the character the code page cannot hold.
std::string ToCodePage(const std::string& utf8, int line, const TCodePage& codePage);
// The same without raising: nothing, and in `why` what is wrong.
std::optional<std::string> ToCodePage(const std::string& utf8, std::string& why, const TCodePage& codePage);

// A character as messages show it: „ł“ (U+0142); the code point alone for
// one that shows nothing (a control character, a space of its own kind).
std::string ShownCharacter(char32_t cp);

}  // namespace vorlix::formats
