#pragma once
// How far a language is translated: counts over its texts, compared entry by
// entry with a reference language.

#include "text/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

struct TLanguageStats {
  int Entries = 0;
  int Empty = 0;       // texts without a character
  int Equal = 0;       // not empty and the same as the reference's text
  int Translated = 0;  // not empty and different from the reference's text
  int BothEmpty = 0;   // empty here and in the reference: nothing to translate
  long long Words = 0;       // runs of characters between spaces, tabs and line breaks
  long long Characters = 0;  // every character but CR and LF
  bool Compared = false;     // false without a reference: Equal and Translated are 0
};

// The counts of `table`; with a reference of the same entries also Equal and
// Translated, entry by entry in file order.
TLanguageStats LanguageStats(const TTextTable& table, const TTextTable* reference);

// Translated among the entries that have something to translate (all but
// those empty in both languages), in per cent; nothing when there is no such
// entry or no reference.
std::optional<double> TranslatedShare(const TLanguageStats& stats);

// One language counted for a table of all: its code (Windows-1252), whether
// it is the reference, its counts against the reference.
struct TLanguageRow {
  std::string Code;
  bool IsReference = false;
  TLanguageStats Stats;
};

// Each of `codes` in the game in `installDir`, loaded for reading, counted
// against `refCode` ("" for none). Raises EFileError.
std::vector<TLanguageRow> StatsOfLanguages(const std::string& installDir, const std::vector<std::string>& codes,
                                           const std::string& refCode);

long long WordCount(std::string_view cp1252);
// Characters as the player reads them: every byte but the line breaks CR and LF.
long long CharacterCount(std::string_view cp1252);

}  // namespace vorlix::formats
