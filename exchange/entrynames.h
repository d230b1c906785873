#pragma once
// Names that tell every entry of a language apart, for formats that find an
// entry by name rather than by index (the context of a PO message).

#include "text/table.h"

#include <map>
#include <string>
#include <vector>

namespace vorlix::formats {

// For every file position, the entry's key (Windows-1252) when no other
// entry has that name, else key + "#" + index. An empty key always gets its
// index. The names are unique, so each one finds its entry back.
std::vector<std::string> EntryNames(const TTextTable& table);

// Name to file position, the inverse of EntryNames.
std::map<std::string, int> EntryIndexByName(const TTextTable& table);

}  // namespace vorlix::formats
