#pragma once
// The words of a game text, as the spelling check takes them.

#include "codepage/codepage.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorlix::spelling {

// The most bytes one printf placeholder takes (a longer one ends there).
inline constexpr std::size_t MaxPlaceholderBytes = 64;

struct TWordSpan {
  std::size_t Start = 0, Length = 0;  // bytes of the text
  bool operator==(const TWordSpan&) const = default;
};

// Whether byte `at` of `text` may belong to a printf placeholder that starts
// before it ("% d" holds a space, "%5\n" a line break). Errs on the side of
// yes (the second '%' of "%%" is taken as a start too).
bool InPlaceholder(std::string_view text, std::size_t at);

// The words of `text` (bytes in `codePage`) in order: runs of the code
// page's letters, an apostrophe or a hyphen between two letters joining
// them ("don't", "E-Mail"). Not words: printf placeholders, control bytes,
// numbers, and every run that holds a digit or '_' (keys, "GT2", "X_1"),
// nor single letters.
std::vector<TWordSpan> WordsOf(std::string_view text, const TCodePage& codePage);

// The same for the words of `text` that touch bytes `from` to `to`, found
// from the space before that no placeholder can reach past:
// what the window checks again after a keystroke. Placeholders are taken
// apart from the start of the run, as in the whole text.
std::vector<TWordSpan> WordsBetween(std::string_view text, std::size_t from, std::size_t to, const TCodePage& codePage);

}  // namespace vorlix::spelling
