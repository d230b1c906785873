#pragma once
// A workbook is a zip archive. Its central directory is read here with every
// offset and size checked, and each member is unpacked once into a small
// buffer that is thrown away: the claimed sizes must stay within what a
// workbook of the largest language can need, and each member must hold
// exactly what it claims. Only then does the reader ask for the members it
// needs, which are unpacked here again, with zlib, into at most their
// (bounded) claimed size.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

struct TZipLimits {
  std::uint32_t Members;      // members in the archive
  std::uint64_t MemberBytes;  // unpacked bytes of one member
  std::uint64_t TotalBytes;   // unpacked bytes of all members together
};

// An archive whose checks have passed. Keeps a view of `bytes`, which must
// outlive it.
class TCheckedZip {
public:
  // Raises EPlacedError with the kind of fault and the limit passed. `what` names the kind of file for the messages (".xlsx").
  TCheckedZip(std::string_view bytes, const TZipLimits& limits, std::string_view what);

  // The unpacked bytes of the member named `name` (the first of that name),
  // or nothing when the archive has none.
  std::optional<std::string> Member(std::string_view name) const;

  struct TMember {
    std::string Name;
    std::uint32_t Flags, Method, Crc, Packed, Unpacked, LocalAt;
    std::size_t DataAt = 0;
  };

private:
  std::string_view bytes_;
  std::string format_;
  std::vector<TMember> members_;
};

}  // namespace vorlix::formats
