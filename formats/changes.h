#pragma once
// Texts to put into a loaded language, from whatever file they came.

#include "codepage/codepage.h"
#include "text/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

struct TChange {
  int Line = 0;                    // where the change stands in its file (a workbook's row)
  int Index = 0;                   // the entry's position in the game's files
  std::optional<std::string> Key;  // when given, must be the entry's key (in the code page of the run)
  std::string Text;                // in the code page of the run
};

// One record of a CSV file or one row of a workbook, every field UTF-8 text.
struct TRecord {
  int Line = 0;  // where the record begins, counted from 1
  std::vector<std::string> Fields;
};

// The changes a table of records asks for: a header naming "index", "text"
// and optionally "key" (other columns are ignored), then one record per
// change, its key and text turned into `codePage`. Raises EPlacedError
// naming the line.
std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, const TCodePage& codePage);

// A text that a change replaced: its entry and what it held before.
struct TReplaced {
  int Index = 0;
  std::string Old;
};

struct TApplied {
  int Changed = 0;         // texts that differ from before
  int BreaksRestored = 0;  // texts whose bare LF became CR LF
  std::vector<TReplaced> Replaced;  // the Changed texts, in the order of the changes
};

// Checks all changes first (index in range and given once, key matching)
// and only then replaces the texts, each with its line breaks restored as
// RestoreBreaks says, `reference` (the same entries in another language,
// may be null) standing in where the entry's own text has no break.
// Raises EPlacedError naming the line of the first bad change.
TApplied ApplyChanges(TTextTable& table, const std::vector<TChange>& changes, const TTextTable* reference = nullptr);

// The game breaks lines with CR LF; spreadsheets and translation editors
// give a bare LF. A text whose every break is a bare LF gets CR LF when the
// entry's current text breaks with CR LF and holds no bare LF; when the
// current text has no break at all, the reference text decides the same
// way. Anything else is kept as given. Sets `restored` when it changed the text.
std::string RestoreBreaks(std::string text, std::string_view current, std::string_view reference, bool& restored);

// The position of the first LF without a CR before it, or npos.
std::size_t FindBareLf(std::string_view text);
inline bool HasBareLf(std::string_view text) { return FindBareLf(text) != std::string_view::npos; }

// UTF-8 to `codePage` for a text of line `line`; raises EPlacedError naming
// the character the code page cannot hold.
std::string ToCodePage(const std::string& utf8, int line, const TCodePage& codePage);

}  // namespace vorlix::formats
