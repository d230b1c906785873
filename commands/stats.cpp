/*
 * Counts words, characters and translation state over whole languages. StatsOfLanguages loads the
 * reference once and each language in turn, and LanguageStats compares the two by file position.
 * TranslatedShare turns finished counts into a percentage.
 */
#include "commands/stats.h"

#include "commands/gamelanguages.h"
#include "codepage/codepage.h"

namespace vorlix::formats {

namespace {

// Windows-1252's no-break space (0xA0) binds words, as it does in a text.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Counts the starts of words, so "a  b" gives 2 despite the double space.
long long WordCount(std::string_view cp1252) {
  long long words = 0;
  bool inWord = false;
  for (const char c : cp1252) {
    if (IsSpace(c)) {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

long long CharacterCount(std::string_view cp1252) {
  long long n = 0;
  for (const char c : cp1252)
    if (c != '\r' && c != '\n') ++n;
  return n;
}

TLanguageStats LanguageStats(const TTextTable& table, const TTextTable* reference) {
  TLanguageStats s;
  s.Entries = table.TextCount;
  // A reference of another keys file has no same entries to compare.
  s.Compared = reference && reference->TextCount == table.TextCount;
  const auto slotOf = table.FileOrder();
  // Each table has its own slot order, so position i must go through each table's own list.
  const auto refSlotOf = s.Compared ? reference->FileOrder() : std::vector<int>();
  for (int i = 0; i < table.TextCount; ++i) {
    const std::string& text = table.Texts[slotOf[i]].Text;
    s.Words += WordCount(text);
    s.Characters += CharacterCount(text);
    const std::string* ref = s.Compared ? &reference->Texts[refSlotOf[i]].Text : nullptr;
    // A text empty only here counts in Empty but not in BothEmpty, so it still lowers the
    // translated share.
    if (text.empty()) {
      ++s.Empty;
      if (ref && ref->empty()) ++s.BothEmpty;
    } else if (ref) {
      ++(text == *ref ? s.Equal : s.Translated);
    }
  }
  return s;
}

std::optional<double> TranslatedShare(const TLanguageStats& stats) {
  // With 10 entries, 2 empty in both and 6 translated, the share is 100 * 6 / 8 = 75.
  const int toTranslate = stats.Entries - stats.BothEmpty;
  if (!stats.Compared || toTranslate <= 0) return std::nullopt;
  return 100.0 * stats.Translated / toTranslate;
}

std::vector<TLanguageRow> StatsOfLanguages(const std::string& installDir, const std::vector<std::string>& codes,
                                           const std::string& refCode) {
  std::unique_ptr<TTextTable> reference;
  if (!refCode.empty()) reference = LoadForReading(installDir, refCode);
  std::vector<TLanguageRow> rows;
  for (const auto& code : codes) {
    // Codes match without regard to ASCII case. The reference's own row is counted without a
    // comparison, so it has no translated share.
    const bool isRef = !refCode.empty() && UpperAscii(code) == UpperAscii(refCode);
    const auto table = LoadForReading(installDir, code);
    rows.push_back({code, isRef, LanguageStats(*table, isRef ? nullptr : reference.get())});
  }
  return rows;
}

}  // namespace vorlix::formats
