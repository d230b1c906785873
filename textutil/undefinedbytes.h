#pragma once
// Bytes of a text that the code page in force leaves undefined: Windows
// shows no letter for them, so a translator should look (a text typed in
// another code page, a stray control byte of another program).

#include "codepage/codepage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

struct TUndefinedByte {
  int Index = 0;             // the entry's file position
  std::size_t Position = 0;  // counted from 1, as the game's bytes
  unsigned char Byte = 0;
};

// Every such byte of `texts` (by file position; an entry that could not be
// read is left out), in order.
std::vector<TUndefinedByte> FindUndefinedBytes(const std::vector<std::optional<std::string>>& texts,
                                               const TCodePage& codePage);

}  // namespace vorlix::formats
