#pragma once
// Zip archives built in the test: workbooks as small as the fault they show,
// with sizes that may lie.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::test {

struct TZipMember {
  std::string Name;
  std::string Data;               // repeated `Repeat` times, packed as it streams
  std::uint64_t Repeat = 1;
  bool Deflate = true;
  std::optional<std::uint32_t> ClaimedSize;  // the unpacked size the archive states, if not the true one
  std::string Head, Tail;                    // before and after the repeated data
};

std::string ZipArchive(const std::vector<TZipMember>& members);

// The parts of an .xlsx around its first sheet's rows (<row> elements) and its
// shared strings (<si> elements). The XML around rows and strings is the
// members' Head and Tail, so a test may repeat their Data.
std::vector<TZipMember> XlsxMembers(const std::string& rows, const std::string& sharedStrings);
// An .ods whose first table holds `rows` (<table:table-row> elements).
std::vector<TZipMember> OdsMembers(const std::string& rows);

// A shared string and a cell referring to one, as the members above expect.
std::string Si(const std::string& text);
std::string SharedCell(const std::string& ref, int id);
std::string OdsCell(const std::string& text);

}  // namespace vorlix::test
