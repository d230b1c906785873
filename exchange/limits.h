#pragma once
// How much a reader of an exchange file accepts. A language has at most 4096
// entries; the largest language we measure with (4096 texts of up to 2000
// bytes, see bench/) exports to a CSV of 4.3 MiB and to a workbook of under
// 10 MiB unpacked, with a source column. The bounds leave a wide margin above
// that and keep any input, however made, within a few hundred MiB and a few
// seconds.

#include "text/table.h"

#include <cstdint>

namespace vorlix::formats {

// A whole input file (CSV, PO, workbook), as read from disk or a pipe.
inline constexpr std::int64_t MaxInputBytes = std::int64_t{64} << 20;

// Records of a CSV file or rows with cells of a workbook: the header and one
// per entry. More cannot be right: each entry may be named once.
inline constexpr int MaxRecords = MaxTexts + 1;

// Where a workbook's cells may stand: Excel 97's sheet, 16 times the rows a
// language needs and 50 times its columns.
inline constexpr int MaxSheetRows = 65536;
inline constexpr int MaxSheetColumns = 256;
// Cells with a value in the first sheet, and strings of a workbook (an .ods
// cell has one per line): 64 and 256 per entry.
inline constexpr std::int64_t MaxCells = std::int64_t{64} * MaxTexts;
inline constexpr std::int64_t MaxStrings = std::int64_t{256} * MaxTexts;
// The bytes of text all cells together hold.
inline constexpr std::int64_t MaxCellTextBytes = MaxInputBytes;

// A workbook's zip archive: its members (a workbook has a dozen or two), the
// unpacked size of one and of all.
inline constexpr std::uint32_t MaxZipMembers = 1000;
inline constexpr std::uint64_t MaxZipMemberBytes = std::uint64_t{64} << 20;
inline constexpr std::uint64_t MaxZipTotalBytes = std::uint64_t{128} << 20;

}  // namespace vorlix::formats
