/*
 * Puts changed texts into a loaded language and converts their UTF-8 to the code page of the
 * table. ApplyChanges goes through the list twice, first to check and then to write, so an error
 * leaves the table untouched. Errors are ECliError exceptions that begin with the line number.
 */
#include "changes.h"

#include "clierror.h"
#include "codepage.h"

namespace vorlix::cli {

std::string ToCp1252(const std::string& utf8, int line) {
  TEncodeFailure failure;
  if (auto bytes = Utf8ToCp1252(utf8, &failure)) return *bytes;
  const std::string where = "Zeile " + std::to_string(line) + ": ";
  if (failure.BrokenUtf8) throw ECliError(where + "ungültiges UTF-8");
  if (failure.CodePoint == 0) throw ECliError(where + "das Zeichen U+0000 ist in einem Text nicht erlaubt");
  throw ECliError(where + "das Zeichen " + CodePointName(failure.CodePoint) +
                  " lässt sich in Windows-1252 nicht darstellen");
}

int ApplyChanges(TTextTable& table, const std::vector<TChange>& changes) {
  // Maps a position in the game's files to the slot in the table, which may be sorted differently:
  // if file entry 5 now stands in slot 2, slotOf[5] is 2.
  const std::vector<int> slotOf = table.FileOrder();
  // Holds the line that first named an index; 0 means not yet seen, so lines must count from 1.
  std::vector<int> seenAt(table.TextCount, 0);
  for (const auto& c : changes) {
    const std::string where = "Zeile " + std::to_string(c.Line) + ": ";
    if (c.Index < 0 || c.Index >= table.TextCount)
      throw ECliError(where + "Index " + std::to_string(c.Index) + " gibt es nicht (die Sprache hat " +
                      std::to_string(table.TextCount) + " Einträge)");
    if (seenAt[c.Index])
      throw ECliError(where + "Index " + std::to_string(c.Index) + " steht schon in Zeile " +
                      std::to_string(seenAt[c.Index]));
    seenAt[c.Index] = c.Line;
    const int slot = slotOf[c.Index];
    if (c.Key && *c.Key != table.Texts[slot].Key)
      throw ECliError(where + "Schlüssel \"" + Cp1252ToUtf8(*c.Key) + "\" passt nicht zu Index " +
                      std::to_string(c.Index) + " (dort steht \"" + Cp1252ToUtf8(table.Texts[slot].Key) + "\")");
  }
  int changed = 0;
  for (const auto& c : changes) {
    std::string& text = table.Texts[slotOf[c.Index]].Text;
    if (text != c.Text) {
      text = c.Text;
      ++changed;
    }
  }
  return changed;
}

}  // namespace vorlix::cli
