#pragma once
// The game's BIGF archives (.viv): the member list of one archive, each
// member's bytes checked to lie inside it. Members may be archives again;
// finding.h walks them to a bounded depth.

#include "fonts/ffn.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::fonts {

struct TMember {
  std::string Name;  // as the archive holds it, control bytes shown as '?'
  std::int64_t Offset = 0, Size = 0;
};

// The largest archive read, and the most members one may list.
inline constexpr std::int64_t LargestArchive = 256LL << 20;
inline constexpr std::int64_t MostMembers = 1 << 16;
// The longest member name read.
inline constexpr std::int64_t LongestMemberName = 1024;

bool LooksLikeArchive(std::string_view bytes);

// The members of an archive, in its order; raises EFontError.
std::vector<TMember> ReadArchive(std::string_view bytes);

}  // namespace vorlix::fonts
