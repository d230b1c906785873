#pragma once
// Two games compared language by language: the entries whose text differs,
// as a patch names them (by index and key).

#include "codepage/codepage.h"
#include "text/table.h"

#include <string>
#include <vector>

namespace vorlix::formats {

// The slots of `mine` whose text differs from the same entry of `other`.
// A patch only fits a game with the same keys file: raises EPlacedError when
// the entry counts or a key differ, naming the other game as `otherName`
// (UTF-8) and the keys in `codePage`.
std::vector<int> DifferingEntries(const TTextTable& mine, const TTextTable& other, const std::string& otherName,
                                  const TCodePage& codePage);

}  // namespace vorlix::formats
