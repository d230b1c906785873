#include "exchange/entrynames.h"

namespace vorlix::formats {

std::vector<std::string> EntryNames(const TTextTable& table) {
  const std::vector<int> slotOf = table.FileOrder();
  const int n = table.TextCount;
  std::vector<std::string> names(n);
  std::vector<bool> indexed(n, false);
  std::map<std::string, int> uses;
  for (int i = 0; i < n; ++i) ++uses[table.Texts[slotOf[i]].Key];
  for (int i = 0; i < n; ++i) {
    const std::string key = table.Texts[slotOf[i]].Key;
    indexed[i] = key.empty() || uses[key] > 1;
  }
  // key#index names are unique among themselves (the index follows the last
  // '#'), but a plain key may spell one of them, e.g. "a#1" beside two "a":
  // index such a key too, until no name is left twice.
  for (;;) {
    std::map<std::string, int> count;
    for (int i = 0; i < n; ++i) {
      const std::string key = table.Texts[slotOf[i]].Key;
      names[i] = indexed[i] ? key + "#" + std::to_string(i) : key;
      ++count[names[i]];
    }
    bool clash = false;
    for (int i = 0; i < n; ++i)
      if (count[names[i]] > 1 && !indexed[i]) indexed[i] = clash = true;
    if (!clash) return names;
  }
}

std::map<std::string, int> EntryIndexByName(const TTextTable& table) {
  std::map<std::string, int> byName;
  const auto names = EntryNames(table);
  for (int i = 0; i < static_cast<int>(names.size()); ++i) byName.emplace(names[i], i);
  return byName;
}

}  // namespace vorlix::formats
