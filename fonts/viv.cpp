/*
 * Turns the head of an archive into a member list, testing count, ranges and names before they are
 * used and raising EFontError with a position otherwise. No member's bytes are copied: Offset and
 * Size refer to the view that was passed in.
 */
#include "fonts/viv.h"

#include <algorithm>

namespace vorlix::fonts {

namespace {

// Most significant byte first: 00 00 01 10 gives 272. There is no bounds check, so the caller must
// ensure four bytes from `at`.
std::uint32_t Big32(std::string_view b, std::int64_t at) {
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[static_cast<std::size_t>(at + k)]);
  return v;
}

}  // namespace

bool LooksLikeArchive(std::string_view b) { return b.substr(0, 4) == "BIGF"; }

std::vector<TMember> ReadArchive(std::string_view b) {
  const auto size = static_cast<std::int64_t>(b.size());
  if (size > LargestArchive) throw EFontError(TFontFault::TooLarge, 0);
  if (!LooksLikeArchive(b)) throw EFontError(TFontFault::NotAnArchive, 0);
  if (size < 16) throw EFontError(TFontFault::MembersOutside, size);
  const std::int64_t count = Big32(b, 8);
  // Each member takes at least 9 bytes of the list: two words and a name's end.
  if (count > MostMembers || count * 9 > size - 16) throw EFontError(TFontFault::MembersOutside, 8);
  std::vector<TMember> members;
  members.reserve(static_cast<std::size_t>(count));
  std::int64_t at = 16;
  for (std::int64_t i = 0; i < count; ++i) {
    // The count check allowed for empty names only; longer ones may have used up the list's room.
    if (size - at < 9) throw EFontError(TFontFault::MembersOutside, at);
    TMember m;
    m.Offset = Big32(b, at);
    m.Size = Big32(b, at + 4);
    // Testing the offset first keeps the subtraction from going negative.
    if (m.Offset > size || m.Size > size - m.Offset) throw EFontError(TFontFault::MemberOutside, at);
    at += 8;
    const std::int64_t end = std::min(size, at + LongestMemberName);
    std::int64_t zero = at;
    while (zero < end && b[static_cast<std::size_t>(zero)] != '\0') ++zero;
    // No zero within 1024 bytes or before the end, so an accepted name has at most 1023 bytes.
    if (zero == end) throw EFontError(TFontFault::NameUnterminated, at);
    for (std::int64_t k = at; k < zero; ++k) {
      const char c = b[static_cast<std::size_t>(k)];
      m.Name += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    at = zero + 1;
    members.push_back(std::move(m));
  }
  return members;
}

}  // namespace vorlix::fonts
