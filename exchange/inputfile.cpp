/*
 * Reads a whole input into memory, from a path or from standard input, and reports failures as
 * EPlacedError. Both ways share one bounded loop, which cannot tell the end from a read error, so
 * each caller checks its stream afterwards.
 */
#include "exchange/inputfile.h"

#include "exchange/limits.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace vorlix::formats {

namespace {

EPlacedError InputTooLarge(const std::string& name) {
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::InputTooLarge, 0, name);
  f.Limit = MaxInputBytes;
  return EPlacedError(std::move(f));
}

// Reads until the end, or one piece past the bound: a pipe has no size to check first.
template <typename TRead>
std::string ReadBounded(const std::string& name, TRead read) {
  std::string all;
  std::vector<char> piece(1 << 16);
  std::size_t got = 0;
  while ((got = read(piece.data(), piece.size())) > 0) {
    all.append(piece.data(), got);
    // Checked after appending, so at most one piece of 65536 bytes is held beyond the bound; an
    // input of exactly MaxInputBytes is accepted.
    if (static_cast<std::int64_t>(all.size()) > MaxInputBytes) throw InputTooLarge(name);
  }
  return all;
}

}  // namespace

std::string ReadStandardInput(const std::string& name) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // CSV records end in CRLF, workbooks are binary
#endif
  std::string all = ReadBounded(name, [](char* to, std::size_t n) { return std::fread(to, 1, n, stdin); });
  // fread gives 0 at the end and on an error alike; without this check a broken read would pass
  // for a complete, shorter input.
  if (std::ferror(stdin)) throw EPlacedError(FormatFacts(TFormatErrorKind::StandardInputNotReadable));
  return all;
}

namespace {

// Why a file did not open, in the words the game's own files get.
TFormatErrorKind UnopenedKind(const std::filesystem::path& path, int error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Looks at the path again after the failed open, because a stream does not say why it failed.
  // The error number decides only once the path is known to exist and to be no folder.
  if (!std::filesystem::exists(status)) return TFormatErrorKind::InputNotFound;
  if (std::filesystem::is_directory(status)) return TFormatErrorKind::InputIsFolder;
  if (error == EACCES || error == EPERM) return TFormatErrorKind::InputAccessDenied;
  return TFormatErrorKind::CannotRead;
}

}  // namespace

std::string ReadInputFile(const std::filesystem::path& path, const std::string& name) {
  std::error_code ec;
  // Asked before opening, since on some systems a folder opens as a stream and fails only when
  // read.
  if (std::filesystem::is_directory(path, ec)) throw EPlacedError(FormatFacts(TFormatErrorKind::InputIsFolder, 0, name));
  // Cleared so that an older error is not taken for the reason this open failed.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EPlacedError(FormatFacts(UnopenedKind(path, errno), 0, name));
  // When the size cannot be told, as for a pipe, the loop below keeps the bound alone.
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > static_cast<std::uintmax_t>(MaxInputBytes))
    throw InputTooLarge(name);
  std::string all = ReadBounded(name, [&](char* to, std::size_t n) {
    in.read(to, static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount());
  });
  // The last short read sets the fail bit as well as the end bit, so only bad() tells a real read
  // error.
  if (in.bad()) throw EPlacedError(FormatFacts(TFormatErrorKind::CannotRead, 0, name));
  return all;
}

}  // namespace vorlix::formats
