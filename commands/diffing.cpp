/*
 * Pairs the entries of two tables by file position and collects those where only the text differs;
 * the first difference in count or key throws instead.
 */
#include "commands/diffing.h"

#include "exchange/errors.h"
#include "exchange/placederror.h"

namespace vorlix::formats {

std::vector<int> DifferingEntries(const TTextTable& mine, const TTextTable& other, const std::string& otherName,
                                  const TCodePage& codePage) {
  // Must come before the loop, whose single bound indexes both tables.
  if (mine.TextCount != other.TextCount) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::KeyCountsDiffer);
    f.Value = mine.TextCount;
    f.Found = other.TextCount;
    f.Name = otherName;
    throw EPlacedError(std::move(f));
  }
  // Slots need not follow file order, so position i finds its entry through each table's own
  // FileOrder().
  const auto mineSlot = mine.FileOrder(), otherSlot = other.FileOrder();
  std::vector<int> differing;
  for (int i = 0; i < mine.TextCount; ++i) {
    const TText& a = mine.Texts[mineSlot[i]];
    const TText& b = other.Texts[otherSlot[i]];
    if (a.Key != b.Key) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::KeysDiffer);
      f.Entry = i;
      f.Key = codePage.ToUtf8(a.Key);
      f.Other = codePage.ToUtf8(b.Key);
      f.Name = otherName;
      throw EPlacedError(std::move(f));
    }
    if (a.Text != b.Text) differing.push_back(mineSlot[i]);
  }
  return differing;
}

}  // namespace vorlix::formats
