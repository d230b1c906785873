/*
 * Mounts a tiny tmpfs and fills it with blocks until a write is refused; on Windows it compiles to
 * nothing.
 */
#include "tests/support/smalldisk.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vorlix::test {

TSmallDisk::TSmallDisk(const std::filesystem::path& at) : at_(at) {
  std::filesystem::create_directories(at_);
  // A failed mount does not throw: the reason is kept for the caller, who has to ask Mounted()
  // first.
  if (::mount("vorlix-test", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=128k,mode=0755") == 0)
    mounted_ = true;
  else
    error_ = std::strerror(errno);
}

TSmallDisk::~TSmallDisk() {
  // MNT_DETACH unmounts even while something there is still open.
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

bool FillUp(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string chunk(4096, 'f');
  int err = 0;
  for (;;) {
    if (::write(fd, chunk.data(), chunk.size()) < 0) {
      err = errno;
      break;
    }
  }
  ::close(fd);
  return err == ENOSPC;
}

}  // namespace vorlix::test
#endif
