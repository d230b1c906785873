/*
 * Prepares what an export adds for the translator, looking entries up by file position through
 * FileOrder(), which maps each position to its slot in Texts.
 */
#include "exchange/exportextras.h"

namespace vorlix::formats {

TContextLanguage ContextLanguage(const std::string& code, const TTextTable& table, int entries) {
  TContextLanguage c;
  c.Code = code;
  c.Table = &table;
  // Positions match between tables of equal size alone; otherwise SlotOf stays empty and
  // ContextText() returns "".
  if (table.TextCount == entries) c.SlotOf = table.FileOrder();
  return c;
}

std::string ContextText(const TContextLanguage& language, int index) {
  if (index < 0 || index >= static_cast<int>(language.SlotOf.size())) return {};
  return language.Table->Texts[language.SlotOf[index]].Text;
}

std::vector<bool> UntranslatedEntries(const TTextTable& table, const TTextTable* reference) {
  const std::vector<int> slotOf = table.FileOrder();
  // A reference of another size is ignored, leaving just empty texts as open.
  const bool compare = reference && reference->TextCount == table.TextCount;
  const std::vector<int> refSlotOf = compare ? reference->FileOrder() : std::vector<int>();
  std::vector<bool> open(table.TextCount);
  for (int i = 0; i < table.TextCount; ++i) {
    const std::string& text = table.Texts[slotOf[i]].Text;
    open[i] = text.empty() || (compare && text == reference->Texts[refSlotOf[i]].Text);
  }
  return open;
}

std::string BudgetText(const TBudget& budget) {
  // Pixels of 0 means not measured, so that part is dropped.
  return "Länge: höchstens " + std::to_string(budget.Characters) + " Zeichen, " +
         std::to_string(budget.Lines) + (budget.Lines == 1 ? " Zeile" : " Zeilen") +
         (budget.Pixels > 0 ? ", " + std::to_string(budget.Pixels) + " px in " + budget.PixelFont : std::string());
}

}  // namespace vorlix::formats
