#pragma once
// A workbook is a zip archive, and its reader unpacks a member into as many
// bytes as the archive claims it holds. Before any reader sees the archive,
// its central directory is read here with every offset and size checked, and
// each member is unpacked once into a small buffer that is thrown away: the
// claimed sizes must stay within what a workbook of the largest language can
// need, and each member must hold exactly what it claims.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vorlix::formats {

struct TZipLimits {
  std::uint32_t Members;      // members in the archive
  std::uint64_t MemberBytes;  // unpacked bytes of one member
  std::uint64_t TotalBytes;   // unpacked bytes of all members together
};

// Called with the name and the unpacked bytes of each member that is XML
// (".xml", ".rels"), one after the other; it may raise.
using TZipXmlVisitor = std::function<void(const std::string& name, std::string_view xml)>;

// Raises EPlacedError with a German text naming what is wrong or which limit
// was passed. `what` names the kind of file for the messages (".xlsx").
void CheckZip(std::string_view bytes, const TZipLimits& limits, std::string_view what,
              const TZipXmlVisitor& visitXml = {});

}  // namespace vorlix::formats
