/*
 * Claims a new file under a random name, lets Write and Read open it afresh by its path, and
 * deletes it in the destructor. No handle stays open between calls, so a library can open the path
 * itself in the meantime.
 */
#include "exchange/scratchfile.h"

#include "exchange/errors.h"
#include "exchange/placederror.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vorlix::formats {

TScratchFile::TScratchFile(const std::string& suffix) {
  std::random_device random;
  std::error_code ec;
  const auto folder = std::filesystem::temp_directory_path(ec);
  // An error in finding the folder skips the loop and ends in the same exception as 100 failed
  // names.
  for (int attempt = 0; !ec && attempt < 100 && path_.empty(); ++attempt) {
    auto candidate = folder / ("vorlix-" + std::to_string(random()) + "-" + std::to_string(random()) + suffix);
    // "x": never an existing file, which another user may have put there.
    if (std::FILE* f = std::fopen(candidate.string().c_str(), "wbx")) {
      std::fclose(f);
      path_ = candidate.string();
    }
  }
  if (path_.empty()) throw EPlacedError(FormatFacts(TFormatErrorKind::NoTemporaryFile));
}

TScratchFile::~TScratchFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

void TScratchFile::Write(const std::string& bytes) const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then still shows in the test below.
  out.close();
  if (!out) throw EPlacedError(FormatFacts(TFormatErrorKind::CannotWrite, 0, path_));
}

std::string TScratchFile::Read() const {
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  // An empty file reads as "": inserting nothing sets the fail bit of `all`, not of `in`.
  if (!in || in.bad()) throw EPlacedError(FormatFacts(TFormatErrorKind::CannotRead, 0, path_));
  return all.str();
}

}  // namespace vorlix::formats
