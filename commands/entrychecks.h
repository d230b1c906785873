#pragma once
// What check finds wrong with one entry's text: bytes the game cannot show
// and, against the same entry of the reference language, line breaks and
// printf placeholders that do not match. Import runs the same on the
// entries it changes.

#include "commands/hints.h"
#include "text/table.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

// The problems of `text` (Windows-1252), one German text each, in a fixed
// order; with a reference text (of language `refCode`) also the breaks and
// placeholders compared with it.
std::vector<std::string> TextProblems(const std::string& text, const std::string* reference,
                                      const std::string& refCode);

struct TEntryProblem {
  int Index = 0;
  std::string Text;
};

// What check says about the entries an import changed.
struct TChangedChecks {
  std::string ReferenceCode;  // empty: nothing compared
  std::vector<TEntryProblem> Problems;  // by entry
  THints Hints;                         // only those that concern a changed entry
  // The texts the hints name, by file position.
  std::vector<std::optional<std::string>> Texts, ReferenceTexts, Keys;
  int Count() const { return static_cast<int>(Problems.size()) + Hints.Count(); }
};

// `changed` are file positions of `table`; `reference` (may be null, or of
// another keys file: then nothing is compared) is language `refCode`.
TChangedChecks CheckChanged(const TTextTable& table, const std::vector<int>& changed, const TTextTable* reference,
                            const std::string& refCode, double maxRatio = DefaultMaxLengthRatio);

}  // namespace vorlix::formats
