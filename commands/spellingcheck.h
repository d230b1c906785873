#pragma once
// The spelling hints of a language: the words of each entry its dictionary
// does not know. A word that stands unchanged in the entry's reference text
// is a name (a car, a track, a brand) and no mistake.

#include "codepage/codepage.h"
#include "spelling/speller.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

struct TSpellingHint {
  int Index = 0;                         // the entry's file position
  std::string Word;                      // as the text holds it (the run's code page)
  std::vector<std::string> Suggestions;  // at most spelling::MaxSuggestions, in the same code page
};

// The unknown words of `texts` (by file position; an entry that could not be
// read is left out), each once per entry, in the order they stand. `reference`
// (by file position, may be shorter or empty) names what is a name. Each
// distinct word is asked of the dictionary once, its suggestions once.
std::vector<TSpellingHint> FindSpellingHints(const std::vector<std::optional<std::string>>& texts,
                                             const std::vector<std::optional<std::string>>& reference,
                                             spelling::TSpeller& speller, const TCodePage& codePage);

}  // namespace vorlix::formats
