/*
 * Checks files against a size bound before reading them and splits a word list into its words.
 * ReadWordList passes the path through ReadBoundedFile, which runs CheckBoundedFile before it
 * opens anything, and hands the bytes to ParseWordList. Failures leave through Raise as an
 * ESpellingError, so a list with one bad line yields no words at all.
 */
#include "spelling/wordlist.h"

#include "codepage/codepage.h"
#include "spelling/dictionaries.h"
#include "spelling/errors.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace vorlix::spelling {

namespace {

[[noreturn]] void Raise(TSpellingErrorKind kind, const std::string& file, int line = 0, std::int64_t bound = 0,
                        std::int64_t size = 0) {
  TSpellingErrorFacts f;
  f.Kind = kind;
  f.File = file;
  f.Line = line;
  f.Bound = bound;
  f.Size = size;
  throw ESpellingError(std::move(f));
}

// The result is a view into the caller's bytes. The carriage return of a CR LF end goes together
// with blanks before it: "Box \r" becomes "Box".
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> ParseWordList(std::string_view bytes, const std::string& file) {
  // Left in place, the mark would become part of the first word or hide a '#' in front.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string> words;
  int line = 0;
  while (!bytes.empty()) {
    // Counted before blank and comment lines are skipped, so that errors give the line's number in
    // the file.
    ++line;
    const std::size_t end = bytes.find('\n');
    const std::string_view raw = bytes.substr(0, end);
    // A last line without a line break ends the loop too: for "a\nb" the second round finds no
    // '\n', takes "b" and leaves nothing.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    const std::string_view word = Trimmed(raw);
    if (word.empty() || word.front() == '#') continue;
    // A zero byte is valid UTF-8, so it needs a test of its own; it is reported as the same kind.
    if (FirstBrokenUtf8(word) || word.find('\0') != std::string_view::npos)
      Raise(TSpellingErrorKind::BrokenUtf8, file, line);
    // Bytes count here, not letters: an "ä" takes two, so 100 of them just fit.
    if (word.size() > static_cast<std::size_t>(MaxWordBytes))
      Raise(TSpellingErrorKind::WordTooLong, file, line, MaxWordBytes);
    // Tested before adding: exactly MaxListWords words pass, and the error names the line of the
    // first one too many.
    if (words.size() >= static_cast<std::size_t>(MaxListWords))
      Raise(TSpellingErrorKind::TooManyWords, file, line, MaxListWords);
    words.emplace_back(word);
  }
  return words;
}

std::int64_t CheckBoundedFile(const std::filesystem::path& path, std::int64_t bound) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) Raise(TSpellingErrorKind::Unreadable, PathText(path));
  // Refused before anyone opens it: opening a named pipe could wait for a writer without end.
  if (!std::filesystem::is_regular_file(status)) Raise(TSpellingErrorKind::NotAFile, PathText(path));
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) Raise(TSpellingErrorKind::Unreadable, PathText(path));
  if (size > static_cast<std::uintmax_t>(bound))
    Raise(TSpellingErrorKind::TooLarge, PathText(path), 0, bound, static_cast<std::int64_t>(size));
  return static_cast<std::int64_t>(size);
}

std::string ReadBoundedFile(const std::filesystem::path& path, std::int64_t bound) {
  const std::int64_t size = CheckBoundedFile(path, bound);
  std::ifstream in(path, std::ios::binary);
  if (!in) Raise(TSpellingErrorKind::Unreadable, PathText(path));
  // One byte past the bound tells a file that grew since its size was read.
  std::string bytes(static_cast<std::size_t>(std::min(size, bound)) + 1, '\0');
  // One byte more than the size is asked for, so an ordinary read stops at the end of the file and
  // sets the fail bit. Only bad() therefore counts as an error, and gcount() tells how much came.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) Raise(TSpellingErrorKind::Unreadable, PathText(path));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (static_cast<std::int64_t>(bytes.size()) > bound)
    Raise(TSpellingErrorKind::TooLarge, PathText(path), 0, bound, static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

std::vector<std::string> ReadWordList(const std::filesystem::path& path) {
  return ParseWordList(ReadBoundedFile(path, MaxWordListBytes), PathText(path));
}

}  // namespace vorlix::spelling
