#pragma once
// Hints for translators, found by comparing a language with its reference
// entry by entry: texts translated inconsistently, and texts that may not fit
// where the game shows them. Hints are not faults of the files.

#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

struct TConsistencyGroup {
  enum TKind {
    OneSourceManyTranslations,  // the same reference text, translated in different ways
    ManySourcesOneTranslation,  // different reference texts, given the same translation
  };
  TKind Kind = OneSourceManyTranslations;
  std::string Shared;        // the text they share: the reference's (first kind) or the translation (second)
  std::vector<int> Entries;  // file positions, ascending
};

struct TLengthHint {
  enum TKind {
    MoreLines, Longer,                   // against the reference
    MoreLinesThanAll, LongerThanBudget,  // against the budget of every other language
  };
  TKind Kind = MoreLines;
  int Index = 0;
  long long Mine = 0, Reference = 0;  // lines or characters; for the budget kinds the budget's
};

struct THints {
  std::vector<TConsistencyGroup> Groups;  // ordered by their first entry
  std::vector<TLengthHint> Lengths;       // ordered by entry
  int Count() const { return static_cast<int>(Groups.size() + Lengths.size()); }
};

// The default of --max-length-ratio, and the shortest reference text the ratio applies to.
inline constexpr double DefaultMaxLengthRatio = 2.0;
inline constexpr int ShortestMeasuredReference = 10;

// Hints for `texts` against `reference`, both by file position; an entry
// that could not be read (nothing) is left out. Empty texts mean "not
// translated" and take part in no group. A text is flagged when it has more
// lines than its reference, or more than `maxRatio` times its characters
// (CharacterCount) where the reference has at least ShortestMeasuredReference.
THints FindHints(const std::vector<std::optional<std::string>>& texts,
                 const std::vector<std::optional<std::string>>& reference, double maxRatio);

// The length hints against what the game's other languages show for each
// entry (their most lines and most characters, see budgets.h): a text with
// more lines than every one of them, or more than `maxRatio` times the
// budget's characters where that is at least ShortestMeasuredReference.
// Unreadable and empty texts are left out; `others` are by file position too.
std::vector<TLengthHint> FindBudgetHints(const std::vector<std::optional<std::string>>& texts,
                                         const std::vector<const std::vector<std::optional<std::string>>*>& others,
                                         double maxRatio);

}  // namespace vorlix::formats
