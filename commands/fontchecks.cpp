/*
 * Measures texts as the fonts would draw them. Both kinds of check first reduce a text with
 * DrawnText, then either note which bytes occur and look them up in each font, or take the widest
 * line per font and entry. FindWidthHints and PixelBudgets share the helper Budgets, which builds
 * on Widths. In both helpers -1 stands for no text, so an absent text never raises a budget.
 */
#include "commands/fontchecks.h"

#include "textutil/placeholders.h"

#include <algorithm>

namespace vorlix::formats {

std::string DrawnText(const std::string& text) {
  std::string out;
  // `at` moves past each placeholder found, so a second "%s" is matched at its own place and not
  // at the first one again.
  std::size_t at = 0;
  for (const auto& p : PrintfPlaceholders(text)) {
    const std::size_t found = text.find(p, at);
    if (found == std::string::npos) break;
    out += text.substr(at, found - at);
    if (p == "%%") out += '%';
    at = found + p.size();
  }
  out += text.substr(std::min(at, text.size()));
  // Control bytes go last, after the placeholders were located in the unaltered text. LF stays
  // because it separates the lines to be measured.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 0x20; }),
            out.end());
  return out;
}

std::vector<TGlyphHint> FindGlyphHints(const std::vector<std::optional<std::string>>& texts,
                                       const std::vector<fonts::TFoundFont>& fonts) {
  if (fonts.empty()) return {};
  std::vector<int> entries(256, 0), first(256, -1);
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    if (!texts[i]) continue;
    // Reset for each text, so `entries` counts texts and not occurrences: a byte used three times
    // in one text adds one.
    std::vector<bool> seen(256, false);
    for (const char c : DrawnText(*texts[i])) {
      const auto b = static_cast<unsigned char>(c);
      if (b == '\n' || seen[b]) continue;
      seen[b] = true;
      ++entries[b];
      if (first[b] < 0) first[b] = i;
    }
  }
  std::vector<std::vector<bool>> has;
  for (const auto& f : fonts) has.push_back(f.Font.Bytes());
  std::vector<TGlyphHint> none, some;
  for (int b = 0; b < 256; ++b) {
    if (entries[b] == 0) continue;
    TGlyphHint h{static_cast<unsigned char>(b), entries[b], first[b], {}};
    for (std::size_t f = 0; f < fonts.size(); ++f)
      if (!has[f][static_cast<std::size_t>(b)]) h.Lacking.push_back(fonts[f].Place);
    // Lacking everywhere is expressed by an empty list, so the places are cleared here. A byte
    // that all fonts have also ends with an empty list, but gets no hint.
    if (h.Lacking.size() == fonts.size()) {
      h.Lacking.clear();
      none.push_back(std::move(h));
    } else if (!h.Lacking.empty()) {
      some.push_back(std::move(h));
    }
  }
  none.insert(none.end(), some.begin(), some.end());
  return none;
}

namespace {

// The widest line of each text in each font, by font then file position; -1 for none.
std::vector<std::vector<long long>> Widths(const std::vector<std::optional<std::string>>& texts, std::size_t entries,
                                           const std::vector<fonts::TFoundFont>& fonts) {
  std::vector<std::vector<long long>> widths(fonts.size(), std::vector<long long>(entries, -1));
  // A list shorter than `entries` leaves the rest at -1, and one that is longer is cut off.
  for (std::size_t i = 0; i < std::min(entries, texts.size()); ++i) {
    if (!texts[i] || texts[i]->empty()) continue;
    const std::string drawn = DrawnText(*texts[i]);
    for (std::size_t f = 0; f < fonts.size(); ++f) widths[f][i] = fonts[f].Font.Width(drawn);
  }
  return widths;
}

// Per font and entry the widest line any of `others` has; -1 where none has a text.
std::vector<std::vector<long long>> Budgets(const std::vector<const std::vector<std::optional<std::string>>*>& others,
                                            std::size_t entries, const std::vector<fonts::TFoundFont>& fonts) {
  std::vector<std::vector<long long>> budget(fonts.size(), std::vector<long long>(entries, -1));
  for (const auto* other : others) {
    const auto widths = Widths(*other, entries, fonts);
    // Starting from -1, the maximum lets a language without the text change nothing: widths 120,
    // -1 and 140 give 140.
    for (std::size_t f = 0; f < fonts.size(); ++f)
      for (std::size_t i = 0; i < entries; ++i) budget[f][i] = std::max(budget[f][i], widths[f][i]);
  }
  return budget;
}

}  // namespace

std::vector<TWidthHint> FindWidthHints(const std::vector<std::optional<std::string>>& texts,
                                       const std::vector<const std::vector<std::optional<std::string>>*>& others,
                                       const std::vector<fonts::TFoundFont>& fonts) {
  std::vector<TWidthHint> hints;
  if (fonts.empty() || others.empty()) return hints;
  const std::size_t n = texts.size();
  const auto mine = Widths(texts, n, fonts);
  const auto budget = Budgets(others, n, fonts);
  for (std::size_t i = 0; i < n; ++i) {
    TWidthHint h;
    h.Index = static_cast<int>(i);
    long long excess = 0;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
      // No hint without a text here or a positive width elsewhere; a line exactly as wide as the
      // budget still fits.
      if (mine[f][i] < 0 || budget[f][i] <= 0 || mine[f][i] <= budget[f][i]) continue;
      // The font with the largest excess so far leads, and the one it displaces moves to AlsoIn.
      // Excesses of 5 in the first font and 9 in the second name the second, with the first in
      // AlsoIn; on a tie the earlier font stays.
      if (mine[f][i] - budget[f][i] > excess) {
        if (!h.Font.empty()) h.AlsoIn.push_back(h.Font);
        excess = mine[f][i] - budget[f][i];
        h.Font = fonts[f].Place;
        h.Mine = mine[f][i];
        h.Budget = budget[f][i];
      } else {
        h.AlsoIn.push_back(fonts[f].Place);
      }
    }
    if (!h.Font.empty()) hints.push_back(std::move(h));
  }
  return hints;
}

std::vector<TPixelBudget> PixelBudgets(const std::vector<const std::vector<std::optional<std::string>>*>& others,
                                       int entries, const std::vector<fonts::TFoundFont>& fonts) {
  // A negative count gives an empty result instead of a huge size.
  std::vector<TPixelBudget> result(static_cast<std::size_t>(std::max(0, entries)));
  const auto budget = Budgets(others, result.size(), fonts);
  for (std::size_t f = 0; f < fonts.size(); ++f)
    for (std::size_t i = 0; i < result.size(); ++i)
      if (budget[f][i] > result[i].Pixels) result[i] = {budget[f][i], fonts[f].Place};
  return result;
}

}  // namespace vorlix::formats
