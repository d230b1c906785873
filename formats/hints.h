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
  enum TKind { MoreLines, Longer };
  TKind Kind = MoreLines;
  int Index = 0;
  long long Mine = 0, Reference = 0;  // lines (MoreLines) or characters (Longer)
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

}  // namespace vorlix::formats
