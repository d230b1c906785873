/*
 * Lists the unknown words of each text, leaving out those that also stand in the reference text at
 * the same position. Words are taken in text order, and the per-entry sets are rebuilt for each
 * text, while suggestions are kept for the whole call.
 */
#include "commands/spellingcheck.h"

#include "spelling/words.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vorlix::formats {

std::vector<TSpellingHint> FindSpellingHints(const std::vector<std::optional<std::string>>& texts,
                                             const std::vector<std::optional<std::string>>& reference,
                                             spelling::TSpeller& speller, const TCodePage& codePage) {
  std::vector<TSpellingHint> hints;
  std::unordered_map<std::string, std::vector<std::string>> suggested;  // by unknown word
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    if (!texts[i]) continue;
    const std::string_view text = *texts[i];
    // Both sets hold views into `reference` and `texts`, not copies.
    std::unordered_set<std::string_view> names, told;
    bool namesRead = false;
    for (const auto& w : spelling::WordsOf(text, codePage)) {
      const std::string_view word = text.substr(w.Start, w.Length);
      if (told.contains(word) || speller.Knows(word, codePage)) continue;
      // The reference text is split only at the entry's first unknown word, so an entry without
      // one skips that work.
      if (!namesRead) {
        namesRead = true;
        if (i < static_cast<int>(reference.size()) && reference[i])
          for (const auto& r : spelling::WordsOf(*reference[i], codePage))
            names.insert(std::string_view(*reference[i]).substr(r.Start, r.Length));
      }
      if (names.contains(word)) continue;
      told.insert(word);
      const std::string key(word);
      auto at = suggested.find(key);
      // The same word in a later entry reuses the suggestions stored here.
      if (at == suggested.end()) at = suggested.emplace(key, speller.Suggestions(word, codePage)).first;
      hints.push_back({i, key, at->second});
    }
  }
  return hints;
}

}  // namespace vorlix::formats
