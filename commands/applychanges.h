#pragma once
// Putting the changes of a file into a loaded language: each text with its
// line breaks restored, and the entries the game changed meanwhile settled.

#include "codepage/codepage.h"
#include "exchange/changes.h"
#include "text/table.h"

#include <string>
#include <vector>

namespace vorlix::formats {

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
