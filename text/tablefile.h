#pragma once
// A checked view of an offset-table string file's bytes: the table's words,
// the 8-bit strings and the wide strings. Every access checks the offset and
// then the length before it touches a byte, and returns the facts of a
// failure instead of raising, so that a loader can stop at the first one and
// a checker can report them all.

#include "files/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// What is wrong at one place of a table file.
struct TTableFault {
  enum TWhat {
    TableCut,       // the file ends inside the offset table
    TableTooLong,   // the table would hold more than MaxTexts words
    OffsetOutside,  // a string's offset lies outside the file
    NoEnd,          // a string runs to the end of the file without its zero
  };
  TWhat What = NoEnd;
  std::optional<int> Entry;  // the entry concerned; for TableCut the word the file ends in
  std::int64_t Offset = 0;   // the byte position concerned

  // The same fault as the facts of a file error of `path`.
  TErrorFacts Facts(const std::string& path) const;
};

// A value read from the file, or the fault that kept it from being read. A
// string that has no end holds what lies up to the end of the file.
template <class T>
struct TChecked {
  T Value{};
  std::optional<TTableFault> Fault;
  explicit operator bool() const { return !Fault; }
};

// The byte position a string's offset word stands for: the file holds it
// unsigned, so 0xffffffff is a position far beyond any file, not -1.
inline std::int64_t WordOffset(std::int32_t word) { return static_cast<std::uint32_t>(word); }

class TTableFile {
public:
  explicit TTableFile(std::string_view bytes) : bytes_(bytes) {}

  std::string_view Bytes() const { return bytes_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }

  // The number of entries: 32-bit words are read from the start until the
  // read position equals the first word, at most MaxTexts of them.
  TChecked<int> Count() const;
  // The little-endian 32-bit word at byte position `pos`, for `entry`.
  TChecked<std::int32_t> WordAt(std::int64_t pos, int entry) const;
  // The zero-terminated 8-bit string at `offset`, without its zero.
  TChecked<std::string_view> StringAt(std::int64_t offset, int entry) const;
  // The wide string at `offset`: 16-bit little-endian units up to a zero unit.
  TChecked<std::u16string> WideStringAt(std::int64_t offset, int entry) const;

private:
  std::string_view bytes_;
};

}  // namespace vorlix
