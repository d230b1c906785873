#pragma once
// Texts to put into a loaded language, from whatever file they came.

#include "codepage/codepage.h"
#include "formats/importproblems.h"
#include "formats/linebreaks.h"
#include "formats/tocodepage.h"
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
  std::optional<std::string> Start;  // the record of the text the file started from (startrecord.h), when it has one
  // In a workbook, the columns of the entry's index and key cells (Line is
  // their row), for naming the cell of a problem; -1 elsewhere.
  int IndexColumn = -1, KeyColumn = -1;
};

// One record of a CSV file or one row of a workbook, every field UTF-8 text.
struct TRecord {
  int Line = 0;  // where the record begins, counted from 1
  std::vector<std::string> Fields;
};

// How the records of a file are placed: by line (CSV) or by cell (a workbook's rows).
enum class TRecordPlaces { Lines, Cells };

// The changes a table of records asks for: a header naming "index", "text"
// and optionally "key" and "start" (other columns are ignored), then one
// record per change, its key and text turned into `codePage`. Every bad record is added to `problems` (with its line,
// or its cell) and left out.
std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, TImportProblems& problems,
                                        TRecordPlaces places, const TCodePage& codePage);
// The same, raising EImportProblems that lists every bad record.
std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, const TCodePage& codePage);

// Adds a problem for every change whose index is out of range or given
// before, or whose key does not match the entry's.
void FindChangeProblems(const TTextTable& table, const std::vector<TChange>& changes, TImportProblems& problems,
                        const TCodePage& codePage);

// A text that a change replaced: its entry and what it held before.
struct TReplaced {
  int Index = 0;
  std::string Old;
};

// An entry that both the file and the game changed since the file was
// exported (texts in Windows-1252).
struct TConflict {
  int Line = 0;
  int Index = 0;
  std::string Start;  // the record of the text both started from
  std::string Game;   // the game's text now
  std::string File;   // the file's text, its line breaks restored
};

// What to do with a conflict.
enum class TConflictRule {
  Refuse,  // leave the entry and list the conflict: the caller saves nothing
  Theirs,  // the file's text wins
  Ours,    // the game's text stays
};

struct TApplied {
  int Changed = 0;         // texts that differ from before
  int BreaksRestored = 0;  // texts whose bare LF became CR LF
  std::vector<TReplaced> Replaced;  // the Changed texts, in the order of the changes
  int Recorded = 0;      // changes that record the text they started from
  int WithoutStart = 0;  // changes that do not, applied as given
  int Kept = 0;          // left alone in the file but changed in the game since: the game's text stays
  std::vector<TConflict> Conflicts;  // changed in both, in the order of the changes
};

// Checks all changes first (FindChangeProblems; raises EImportProblems
// listing every bad one) and only then replaces the texts, each with its
// line breaks restored as RestoreBreaks says, `reference` (the same entries
// in another language, may be null) standing in where the entry's own text
// has no break, and the language's other texts where neither has one. A
// change that records its start replaces the text only where the file's
// text differs from that start; where the game's text differs from it too
// (and from the file's), it is a conflict, settled by `rule`.
TApplied ApplyChanges(TTextTable& table, const std::vector<TChange>& changes, const TCodePage& codePage,
                      const TTextTable* reference = nullptr, TConflictRule rule = TConflictRule::Refuse);

}  // namespace vorlix::formats
