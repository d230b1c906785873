/*
 * Compares two languages entry by entry, pairing them by file position because the same entry may
 * sit in different slots of the two tables.
 */
#include "formats/diffing.h"

#include "formats/placederror.h"

namespace vorlix::formats {

// Returns slots of `mine`, not file positions, though in file order. If position 5 is slot 2 here
// and slot 7 there, a difference adds 2. The first unequal key raises, so no partial result is
// returned.
std::vector<int> DifferingEntries(const TTextTable& mine, const TTextTable& other, const std::string& otherName,
                                  const TCodePage& codePage) {
  if (mine.TextCount != other.TextCount)
    throw EPlacedError("Die Schlüsseldateien unterscheiden sich: " + std::to_string(mine.TextCount) +
                       " Einträge hier, " + std::to_string(other.TextCount) + " in " + otherName);
  const auto mineSlot = mine.FileOrder(), otherSlot = other.FileOrder();
  std::vector<int> differing;
  for (int i = 0; i < mine.TextCount; ++i) {
    const TText& a = mine.Texts[mineSlot[i]];
    const TText& b = other.Texts[otherSlot[i]];
    if (a.Key != b.Key)
      throw EPlacedError("Die Schlüsseldateien unterscheiden sich bei Index " + std::to_string(i) + ": \"" +
                         codePage.ToUtf8(a.Key) + "\" hier, \"" + codePage.ToUtf8(b.Key) + "\" in " + otherName);
    if (a.Text != b.Text) differing.push_back(mineSlot[i]);
  }
  return differing;
}

}  // namespace vorlix::formats
