/*
 * Takes, per file position, the highest line and character counts among the tables whose TextCount
 * equals the entries asked for; the two maxima may come from different languages.
 */
#include "commands/budgets.h"

#include "commands/stats.h"

#include <algorithm>

namespace vorlix::formats {

std::vector<TBudget> LengthBudgets(const std::vector<const TTextTable*>& languages, int entries) {
  const int n = entries;
  std::vector<TBudget> budgets(n);
  bool measured = false;
  for (const TTextTable* table : languages) {
    if (table->TextCount != n) continue;
    measured = true;
    const std::vector<int> slotOf = table->FileOrder();
    for (int i = 0; i < n; ++i) {
      const std::string& text = table->Texts[slotOf[i]].Text;
      // Breaks plus one: "a\nb" gives 2, an empty text 1.
      const long long lines = 1 + std::count(text.begin(), text.end(), '\n');
      budgets[i].Lines = std::max(budgets[i].Lines, lines);
      budgets[i].Characters = std::max(budgets[i].Characters, CharacterCount(text));
    }
  }
  if (!measured) return {};
  return budgets;
}

}  // namespace vorlix::formats
