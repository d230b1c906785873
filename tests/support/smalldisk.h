#pragma once
// A full disk, as real as it gets: a tmpfs of a few pages (Linux, as root).

#include <filesystem>
#include <string>

namespace vorlix::test {

#ifndef _WIN32

// Mounted for one test and detached after it.
class TSmallDisk {
public:
  explicit TSmallDisk(const std::filesystem::path& at);
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string error_;
};

// Writes `file` until the file system has no byte left; false when the
// write failed for another reason than a full disk.
bool FillUp(const std::filesystem::path& file);

#endif

}  // namespace vorlix::test
