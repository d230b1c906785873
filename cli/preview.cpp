/*
 * Prints one line per replaced entry, pairing the old text kept in the change list with the text
 * that now stands in the table.
 */
#include "cli/preview.h"

#include "textutil/pictures.h"

#include <ostream>

namespace vorlix::cli {

using namespace formats;

void PrintPreview(const TTextTable& table, const TApplied& applied, const TCodePage& codePage, std::ostream& out) {
  const std::vector<int> slotOf = table.FileOrder();
  for (const auto& r : applied.Replaced) {
    // r.Index counts in file order, so slotOf turns it into the position in Texts.
    const TText& t = table.Texts[slotOf[r.Index]];
    out << r.Index;
    if (!t.Key.empty()) out << ' ' << codePage.ToUtf8(t.Key);
    const auto [before, after] = OneLineChange(r.Old, t.Text, PreviewChars, codePage);
    out << ": \"" << before << "\" → \"" << after << "\"\n";
  }
}

}  // namespace vorlix::cli
