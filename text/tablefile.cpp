/*
 * Decodes a string file held in memory, starting from the table at its front. Count derives the
 * table's length from the first word, and WordAt then yields the offset words that StringAt and
 * WideStringAt take once widened by WordOffset. Facts adds the path to a fault. The bytes are not
 * copied, so they must outlive the view and what StringAt returns.
 */
#include "text/tablefile.h"

#include "text/table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vorlix {

TErrorFacts TTableFault::Facts(const std::string& path) const {
  TErrorFacts f;
  f.Kind = What == TableTooLong ? TErrorKind::TooManyEntries : TErrorKind::ReadPastEnd;
  f.Path = path;
  f.Entry = Entry;
  f.Offset = Offset;
  return f;
}

namespace {

template <class T>
TChecked<T> Fails(TTableFault::TWhat what, std::optional<int> entry, std::int64_t offset, T partial = {}) {
  return {std::move(partial), TTableFault{what, entry, offset}};
}

unsigned ByteAt(std::string_view bytes, std::int64_t pos) {
  // Without the unsigned step a byte such as 0x80 could sign-extend and spoil the words built from
  // it.
  return static_cast<unsigned char>(bytes[static_cast<std::size_t>(pos)]);
}

}  // namespace

TChecked<std::int32_t> TTableFile::WordAt(std::int64_t pos, int entry) const {
  if (pos < 0 || pos >= Size()) return Fails<std::int32_t>(TTableFault::OffsetOutside, entry, pos);
  if (Size() - pos < 4) return Fails<std::int32_t>(TTableFault::NoEnd, entry, pos);
  const std::uint32_t word = ByteAt(bytes_, pos) | ByteAt(bytes_, pos + 1) << 8 | ByteAt(bytes_, pos + 2) << 16 |
                             static_cast<std::uint32_t>(ByteAt(bytes_, pos + 3)) << 24;
  return {static_cast<std::int32_t>(word), std::nullopt};
}

TChecked<int> TTableFile::Count() const {
  // Only a positive multiple of four is ever met by the read position; any
  // other first word makes the reading run on to the capacity or the end.
  const auto first = WordAt(0, 0);
  // A first word of 12 gives 3 entries; 0, 10 or a failed read gives INT64_MAX.
  const std::int64_t words = first && first.Value > 0 && first.Value % 4 == 0 ? first.Value / 4 : INT64_MAX;
  const std::int64_t stored = std::min<std::int64_t>(words, MaxTexts);
  // Tested before the capacity, so a short file with a bad first word counts as cut. With 10 bytes
  // and a first word of 16, the fault names entry 2 at offset 8.
  if (Size() < 4 * stored) return Fails<int>(TTableFault::TableCut, static_cast<int>(Size() / 4), Size() / 4 * 4);
  if (words > MaxTexts) return Fails<int>(TTableFault::TableTooLong, std::nullopt, 4 * MaxTexts);
  return {static_cast<int>(words), std::nullopt};
}

TChecked<std::string_view> TTableFile::StringAt(std::int64_t offset, int entry) const {
  if (offset < 0 || offset >= Size()) return Fails<std::string_view>(TTableFault::OffsetOutside, entry, offset);
  const std::string_view rest = bytes_.substr(static_cast<std::size_t>(offset));
  const auto* zero = static_cast<const char*>(std::memchr(rest.data(), 0, rest.size()));
  if (!zero) return Fails(TTableFault::NoEnd, entry, offset, rest);
  return {rest.substr(0, static_cast<std::size_t>(zero - rest.data())), std::nullopt};
}

TChecked<std::u16string> TTableFile::WideStringAt(std::int64_t offset, int entry) const {
  if (offset < 0 || offset >= Size()) return Fails<std::u16string>(TTableFault::OffsetOutside, entry, offset);
  std::u16string units;
  // An odd last byte is never read as half a unit; the string then ends in NoEnd.
  for (std::int64_t pos = offset; pos + 2 <= Size(); pos += 2) {
    const auto unit = static_cast<char16_t>(ByteAt(bytes_, pos) | ByteAt(bytes_, pos + 1) << 8);
    if (unit == 0) return {std::move(units), std::nullopt};
    units += unit;
  }
  return Fails(TTableFault::NoEnd, entry, offset, std::move(units));
}

}  // namespace vorlix
