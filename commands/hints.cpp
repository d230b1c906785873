/*
 * Compares texts with a reference, or with several other languages, by file position and collects
 * hints on consistency and length. FindHints measures each usable pair, then groups the same pairs
 * twice through AddGroups, once by reference and once by translation. FindBudgetHints instead
 * measures against the largest line and character counts found in the other languages.
 */
#include "commands/hints.h"

#include "commands/stats.h"

#include <algorithm>
#include <map>
#include <set>

namespace vorlix::formats {

namespace {

// An empty text counts as one line, and a closing line break adds one: "a\n" has two.
long long LineCount(const std::string& text) { return 1 + std::count(text.begin(), text.end(), '\n'); }

// Entries grouped by one text (`by`) whose other text takes more than one value.
void AddGroups(const std::vector<int>& entries, const std::vector<std::optional<std::string>>& by,
               const std::vector<std::optional<std::string>>& other, TConsistencyGroup::TKind kind,
               std::vector<TConsistencyGroup>& groups) {
  std::map<std::string, std::vector<int>> members;
  // Both texts are dereferenced unchecked, so `entries` may hold only positions readable on both
  // sides.
  for (const int i : entries) members[*by[i]].push_back(i);
  for (auto& [shared, list] : members) {
    std::set<std::string> values;
    for (const int i : list) values.insert(*other[i]);
    // Distinct values count, not entries: three entries translated alike form no group.
    if (values.size() < 2) continue;
    TConsistencyGroup g;
    g.Kind = kind;
    g.Shared = shared;
    g.Entries = std::move(list);
    groups.push_back(std::move(g));
  }
}

}  // namespace

THints FindHints(const std::vector<std::optional<std::string>>& texts,
                 const std::vector<std::optional<std::string>>& reference, double maxRatio) {
  THints hints;
  const int n = static_cast<int>(std::min(texts.size(), reference.size()));
  std::vector<int> paired;  // both readable and not empty
  for (int i = 0; i < n; ++i) {
    if (!texts[i] || !reference[i] || texts[i]->empty() || reference[i]->empty()) continue;
    paired.push_back(i);
    const std::string& mine = *texts[i];
    const std::string& ref = *reference[i];
    const long long lines = LineCount(mine), refLines = LineCount(ref);
    if (lines > refLines) hints.Lengths.push_back({TLengthHint::MoreLines, i, lines, refLines});
    const long long chars = CharacterCount(mine), refChars = CharacterCount(ref);
    // With a ratio of 2.0 and a reference of 10 characters, 20 pass and 21 are flagged; a
    // reference of 9 is never measured.
    if (refChars >= ShortestMeasuredReference && static_cast<double>(chars) > maxRatio * static_cast<double>(refChars))
      hints.Lengths.push_back({TLengthHint::Longer, i, chars, refChars});
  }
  AddGroups(paired, reference, texts, TConsistencyGroup::OneSourceManyTranslations, hints.Groups);
  AddGroups(paired, texts, reference, TConsistencyGroup::ManySourcesOneTranslation, hints.Groups);
  // Groups of both kinds can start at the same entry; the stable sort then keeps the grouping by
  // reference first.
  std::stable_sort(hints.Groups.begin(), hints.Groups.end(),
                   [](const auto& a, const auto& b) { return a.Entries.front() < b.Entries.front(); });
  return hints;
}

std::vector<TLengthHint> FindBudgetHints(const std::vector<std::optional<std::string>>& texts,
                                         const std::vector<const std::vector<std::optional<std::string>>*>& others,
                                         double maxRatio) {
  std::vector<TLengthHint> hints;
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    if (!texts[i] || texts[i]->empty()) continue;
    long long lines = 0, chars = 0;
    bool measured = false;
    for (const auto* other : others) {
      // A language that is shorter or unreadable at this entry is passed over. An empty text still
      // counts, with one line and no characters.
      if (i >= static_cast<int>(other->size()) || !(*other)[i]) continue;
      measured = true;
      lines = std::max(lines, LineCount(*(*other)[i]));
      chars = std::max(chars, CharacterCount(*(*other)[i]));
    }
    // With nothing measured the line budget would be 0, and every text would exceed it.
    if (!measured) continue;
    const long long mine = LineCount(*texts[i]), mineChars = CharacterCount(*texts[i]);
    // The two limits may come from different languages, one having the most lines and another the
    // most characters.
    if (mine > lines) hints.push_back({TLengthHint::MoreLinesThanAll, i, mine, lines});
    if (chars >= ShortestMeasuredReference && static_cast<double>(mineChars) > maxRatio * static_cast<double>(chars))
      hints.push_back({TLengthHint::LongerThanBudget, i, mineChars, chars});
  }
  return hints;
}

}  // namespace vorlix::formats
