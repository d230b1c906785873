#pragma once
// How a dry run and the import's warnings show a change: the entry, then its
// old and new text on one line, breaks visible.

#include "codepage/codepage.h"
#include "commands/applychanges.h"
#include "text/table.h"

#include <cstddef>
#include <iosfwd>

namespace vorlix::cli {

// What a preview shows of a text, in characters.
inline constexpr std::size_t PreviewChars = 40;

// Per changed entry its old and new text on one line, as import --dry-run shows them.
void PrintPreview(const TTextTable& table, const formats::TApplied& applied, const TCodePage& codePage, std::ostream& out);

}  // namespace vorlix::cli
