#pragma once
// The team's own words (--words FILE): UTF-8, one word a line, '#' starts a
// comment line. A stranger's file like every other: read within bounds and
// refused early, in German, with the line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::spelling {

inline constexpr std::int64_t MaxWordListBytes = std::int64_t{8} << 20;
inline constexpr int MaxListWords = 200000;
inline constexpr int MaxWordBytes = 200;

// The words of a list's bytes, in order; `file` names it in errors (UTF-8).
// A byte-order mark, CR LF line ends, blanks around a word and empty lines
// are allowed. Raises ESpellingError.
std::vector<std::string> ParseWordList(std::string_view bytes, const std::string& file);

// The file at `path`, read within MaxWordListBytes and parsed.
std::vector<std::string> ReadWordList(const std::filesystem::path& path);

// The bytes of a regular file of at most `bound` bytes (a link followed);
// raises ESpellingError NotAFile, Unreadable or TooLarge, naming it.
std::string ReadBoundedFile(const std::filesystem::path& path, std::int64_t bound);

// The same checks without reading, for the files Hunspell reads itself;
// returns the size.
std::int64_t CheckBoundedFile(const std::filesystem::path& path, std::int64_t bound);

}  // namespace vorlix::spelling
