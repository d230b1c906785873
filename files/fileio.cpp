#include "files/fileio.h"

#include "files/errors.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorlix {

namespace {

// The system reads a name only up to its first zero byte: a path holding one
// would name another file, perhaps outside the game's folder.
bool HasZeroByte(const std::string& path) { return path.find('\0') != std::string::npos; }

const char* SystemName(const std::string& path) {
  if (HasZeroByte(path)) ThrowFileError(TErrorKind::PathNotFound, path);
  return path.c_str();
}

// A console, a pipe or a device written as it is, through the platform's
// file: it has no size to read and nothing to flush.
template <class TPlatformFile>
class TDevice final : public TFile {
public:
  template <class THandle>
  TDevice(THandle h, std::string path) : file_(h, std::move(path)) {}
  std::int64_t Size() override { return 0; }
  std::size_t Read(void*, std::size_t) override { return 0; }
  void Write(const void* buf, std::size_t n) override { file_.Write(buf, n); }
  void Sync() override {}
  void Close() override { file_.Close(); }

private:
  TPlatformFile file_;
};

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

std::string FollowLinks(std::string path) {
  // A loop of links ends where the system would give up too.
  for (int hops = 0; hops < 40 && !HasZeroByte(path); ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) break;
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = (target.is_absolute() ? target : std::filesystem::path(path).parent_path() / target).string();
  }
  return path;
}

#ifdef _WIN32

[[noreturn]] void ThrowSystem(DWORD code, const std::string& path) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: ThrowFileError(TErrorKind::NotFound, path);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: ThrowFileError(TErrorKind::PathNotFound, path);
    case ERROR_TOO_MANY_OPEN_FILES: ThrowFileError(TErrorKind::TooManyOpenFiles, path);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: ThrowFileError(TErrorKind::AccessDenied, path);
    // Rights would not help here: the other program must let go of the file.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: ThrowFileError(TErrorKind::InUse, path);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: ThrowFileError(TErrorKind::DiskFull, path);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: ThrowFileError(TErrorKind::AlreadyExists, path);
    case ERROR_CANT_RESOLVE_FILENAME: ThrowFileError(TErrorKind::TooManyLinks, path);
    default: ThrowFileError(TErrorKind::IoError, path, static_cast<int>(code));
  }
}

// The identity of an open handle: its volume and number, size and attributes.
TFileIdentity IdentityOfHandle(HANDLE h) {
  TFileIdentity id;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return id;
  id.Exists = id.Known = true;
  id.Link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  id.Folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  id.Regular = !id.Link && !id.Folder && GetFileType(h) == FILE_TYPE_DISK;
  id.Volume = info.dwVolumeSerialNumber;
  id.Number = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id.Size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  id.Attributes = info.dwFileAttributes;
  return id;
}

class TWinFile final : public TFile {
public:
  TWinFile(HANDLE h, std::string path) : h_(h), path_(std::move(path)) {}
  ~TWinFile() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  std::int64_t Size() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h_, &size)) ThrowSystem(GetLastError(), path_);
    return size.QuadPart;
  }
  std::size_t Read(void* buf, std::size_t n) override {
    DWORD got = 0;
    if (!ReadFile(h_, buf, static_cast<DWORD>(n), &got, nullptr)) ThrowSystem(GetLastError(), path_);
    return got;
  }
  void Write(const void* buf, std::size_t n) override {
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
      DWORD done = 0;
      if (!WriteFile(h_, p, static_cast<DWORD>(n), &done, nullptr)) ThrowSystem(GetLastError(), path_);
      if (done == 0) ThrowFileError(TErrorKind::DiskFull, path_);
      p += done;
      n -= done;
    }
  }
  void Sync() override {
    if (!FlushFileBuffers(h_)) ThrowSystem(GetLastError(), path_);
  }
  void Close() override {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (h != INVALID_HANDLE_VALUE && !CloseHandle(h)) ThrowSystem(GetLastError(), path_);
  }
  TFileIdentity Identity() override {
    TFileIdentity id = IdentityOfHandle(h_);
    if (!id.Exists) ThrowSystem(GetLastError(), path_);
    return id;
  }

private:
  HANDLE h_;
  std::string path_;
};

// Windows refuses to open a read-only file for writing or to replace it,
// but Wine running as root lets both through: the mark is checked here, so
// that every platform behaves as Windows does.
void RefuseReadOnly(const std::string& path) {
  const DWORD attrs = GetFileAttributesA(SystemName(path));
  if (attrs == INVALID_FILE_ATTRIBUTES) return;  // missing: the operation says so itself
  if (attrs & FILE_ATTRIBUTE_DEVICE) ThrowFileError(TErrorKind::NotRegularFile, path);
  if (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ThrowFileError(TErrorKind::AccessDenied, path);
}

// A console, a pipe or a device opened by name is no file to read or replace.
void RefuseDevice(HANDLE h, const std::string& path) {
  if (GetFileType(h) != FILE_TYPE_DISK) ThrowFileError(TErrorKind::NotRegularFile, path);
}

// A regular file opened for reading, and with `forWriting` for writing too:
// one marked read-only is then refused.
std::unique_ptr<TFile> OpenRegular(const std::string& path, bool forWriting) {
  if (forWriting) RefuseReadOnly(path);
  HANDLE h = CreateFileA(SystemName(path), GENERIC_READ | (forWriting ? GENERIC_WRITE : 0),
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) ThrowSystem(GetLastError(), path);
  auto file = std::make_unique<TWinFile>(h, path);
  RefuseDevice(h, path);
  return file;
}

class TWinFileSystem final : public TFileSystem {
public:
  std::unique_ptr<TFile> OpenExisting(const std::string& path) override { return OpenRegular(path, true); }
  std::unique_ptr<TFile> CreateNew(const std::string& path, const TFileIdentity* like) override {
    DWORD attrs = FILE_ATTRIBUTE_NORMAL;
    if (like && like->Exists)
      attrs = like->Attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (attrs == 0) attrs = FILE_ATTRIBUTE_NORMAL;
    HANDLE h = CreateFileA(SystemName(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, attrs, nullptr);
    if (h == INVALID_HANDLE_VALUE) ThrowSystem(GetLastError(), path);
    return std::make_unique<TWinFile>(h, path);
  }
  void Rename(const std::string& from, const std::string& to) override {
    RefuseReadOnly(to);
    if (!MoveFileExA(SystemName(from), SystemName(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      ThrowSystem(GetLastError(), to);
  }
  // Only the program's own temporaries are removed: one left read-only
  // (the second name of a read-only file) goes too.
  void Remove(const std::string& path) override {
    const DWORD attrs = GetFileAttributesA(SystemName(path));
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesA(path.c_str(), attrs & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (!DeleteFileA(SystemName(path))) {
      const DWORD e = GetLastError();
      if (e != ERROR_FILE_NOT_FOUND) ThrowSystem(e, path);
    }
  }
  bool Exists(const std::string& path) override {
    return !HasZeroByte(path) && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool Link(const std::string& existing, const std::string& newPath) override {
    return CreateHardLinkA(SystemName(newPath), SystemName(existing), nullptr) != 0;
  }
  void SyncFolder(const std::string&) override {}
  std::vector<std::string> List(const std::string& folder) override { return ListFolder(folder); }
  std::string LinkTarget(const std::string& path) override { return FollowLinks(path); }
  TFileIdentity Inspect(const std::string& path) override {
    if (HasZeroByte(path)) return {};
    // The reparse point itself, not what it leads to; no access rights needed.
    HANDLE h = CreateFileA(path.empty() ? "." : path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      TFileIdentity id;
      // Something is there that cannot be opened even so (a device name, say).
      const DWORD attrs = GetFileAttributesA(path.c_str());
      id.Exists = attrs != INVALID_FILE_ATTRIBUTES;
      return id;
    }
    TFileIdentity id = IdentityOfHandle(h);
    // A console or another device has no file information: it is there,
    // and no file.
    if (!id.Exists && GetFileType(h) != FILE_TYPE_DISK) id.Exists = true;
    CloseHandle(h);
    return id;
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    const auto ia = IdentityOf(a), ib = IdentityOf(b);
    return ia && ib && *ia == *ib;
  }

private:
  // The volume and the file's index on it, which every spelling of a path shares.
  static std::optional<std::tuple<DWORD, DWORD, DWORD>> IdentityOf(const std::string& path) {
    if (HasZeroByte(path)) return std::nullopt;
    // Without access rights, and with the flag that lets a folder be opened.
    HANDLE h = CreateFileA(path.empty() ? "." : path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool got = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!got) return std::nullopt;
    return std::make_tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
  }
};

std::unique_ptr<TFile> OpenDevice(const std::string& path) {
  HANDLE h = CreateFileA(SystemName(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) ThrowSystem(GetLastError(), path);
  return std::make_unique<TDevice<TWinFile>>(h, path);
}

std::unique_ptr<TFile> OpenReadOnly(const std::string& path) { return OpenRegular(path, false); }

#else

bool FolderExists(const std::string& path) {
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() || std::filesystem::is_directory(parent, ec);
}

[[noreturn]] void ThrowSystem(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      ThrowFileError(FolderExists(path) ? TErrorKind::NotFound : TErrorKind::PathNotFound, path);
    case ENOTDIR:
    case ENAMETOOLONG: ThrowFileError(TErrorKind::PathNotFound, path);
    case EMFILE:
    case ENFILE: ThrowFileError(TErrorKind::TooManyOpenFiles, path);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: ThrowFileError(TErrorKind::AccessDenied, path);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: ThrowFileError(TErrorKind::DiskFull, path);
    case EEXIST: ThrowFileError(TErrorKind::AlreadyExists, path);
    case ELOOP: ThrowFileError(TErrorKind::TooManyLinks, path);
    default: ThrowFileError(TErrorKind::IoError, path, err);
  }
}

// A folder is refused as Windows refuses to open one; a device or a pipe is
// no file of the game, and replacing it would replace the device.
void RefuseNotRegular(const struct stat& st, const std::string& path) {
  if (S_ISDIR(st.st_mode)) ThrowFileError(TErrorKind::AccessDenied, path);
  if (!S_ISREG(st.st_mode)) ThrowFileError(TErrorKind::NotRegularFile, path);
}

TFileIdentity IdentityOfStat(const struct stat& st) {
  TFileIdentity id;
  id.Exists = id.Known = true;
  id.Regular = S_ISREG(st.st_mode);
  id.Link = S_ISLNK(st.st_mode);
  id.Folder = S_ISDIR(st.st_mode);
  id.Volume = static_cast<std::uint64_t>(st.st_dev);
  id.Number = static_cast<std::uint64_t>(st.st_ino);
  id.Size = static_cast<std::int64_t>(st.st_size);
  id.Owner = st.st_uid;
  id.Group = st.st_gid;
  id.Mode = st.st_mode;
  return id;
}

class TPosixFile final : public TFile {
public:
  TPosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TPosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::int64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowSystem(errno, path_);
    return st.st_size;
  }
  std::size_t Read(void* buf, std::size_t n) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buf, n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) ThrowSystem(errno, path_);
    }
  }
  void Write(const void* buf, std::size_t n) override {
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
      const ssize_t done = ::write(fd_, p, n);
      if (done < 0) {
        if (errno == EINTR) continue;
        ThrowSystem(errno, path_);
      }
      if (done == 0) ThrowFileError(TErrorKind::DiskFull, path_);
      p += done;
      n -= static_cast<std::size_t>(done);
    }
  }
  void Sync() override {
    if (::fsync(fd_) != 0) ThrowSystem(errno, path_);
  }
  void Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) ThrowSystem(errno, path_);
  }
  TFileIdentity Identity() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowSystem(errno, path_);
    return IdentityOfStat(st);
  }

private:
  int fd_;
  std::string path_;
};

// A regular file opened for reading, and with `forWriting` for writing too.
// Looked at before it is opened: a pipe would wait for a writer already when
// it is opened, and opening a device may do something. Opened without
// waiting in case it was swapped meanwhile, and looked at again.
std::unique_ptr<TFile> OpenRegular(const std::string& path, bool forWriting) {
  struct stat st {};
  if (::stat(SystemName(path), &st) == 0) RefuseNotRegular(st, path);
  const int fd = ::open(SystemName(path), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowSystem(errno, path);
  auto file = std::make_unique<TPosixFile>(fd, path);
  if (::fstat(fd, &st) != 0) ThrowSystem(errno, path);
  RefuseNotRegular(st, path);
  // A file nobody may write counts as marked read-only, as Wine maps that
  // attribute; the game's own loader refuses it even for an administrator.
  if (forWriting && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) ThrowFileError(TErrorKind::AccessDenied, path);
  return file;
}

class TPosixFileSystem final : public TFileSystem {
public:
  std::unique_ptr<TFile> OpenExisting(const std::string& path) override { return OpenRegular(path, true); }
  std::unique_ptr<TFile> CreateNew(const std::string& path, const TFileIdentity* like) override {
    // Only our own user may open it until it has the permissions it is to have.
    const bool keep = like && like->Exists && like->Known;
    const int fd = ::open(SystemName(path), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, keep ? 0600 : 0666);
    if (fd < 0) ThrowSystem(errno, path);
    auto file = std::make_unique<TPosixFile>(fd, path);
    if (keep) {
      // Keep owner and permissions of the file this one replaces; an owner
      // change is only possible for a privileged user and may be refused.
      [[maybe_unused]] const int ignored = ::fchown(fd, like->Owner, like->Group);
      if (::fchmod(fd, like->Mode & 07777) != 0) ThrowSystem(errno, path);
    }
    return file;
  }
  void Rename(const std::string& from, const std::string& to) override {
    if (::rename(SystemName(from), SystemName(to)) != 0) ThrowSystem(errno, to);
  }
  void Remove(const std::string& path) override {
    if (::unlink(SystemName(path)) != 0 && errno != ENOENT) ThrowSystem(errno, path);
  }
  bool Exists(const std::string& path) override {
    struct stat st {};
    return !HasZeroByte(path) && ::lstat(path.c_str(), &st) == 0;
  }
  bool Link(const std::string& existing, const std::string& newPath) override {
    return ::link(SystemName(existing), SystemName(newPath)) == 0;
  }
  void SyncFolder(const std::string& folder) override {
    const int fd = ::open(folder.empty() ? "." : SystemName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0 && err != EINVAL && err != EROFS) ThrowSystem(err, folder);
  }
  std::vector<std::string> List(const std::string& folder) override { return ListFolder(folder); }
  std::string LinkTarget(const std::string& path) override { return FollowLinks(path); }
  TFileIdentity Inspect(const std::string& path) override {
    struct stat st {};
    if (HasZeroByte(path) || ::lstat(path.empty() ? "." : path.c_str(), &st) != 0) return {};
    return IdentityOfStat(st);
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa {}, sb {};
    if (HasZeroByte(a) || HasZeroByte(b)) return false;
    return ::stat(a.empty() ? "." : a.c_str(), &sa) == 0 && ::stat(b.empty() ? "." : b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
};

std::unique_ptr<TFile> OpenDevice(const std::string& path) {
  const int fd = ::open(SystemName(path), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) ThrowSystem(errno, path);
  return std::make_unique<TDevice<TPosixFile>>(fd, path);
}

std::unique_ptr<TFile> OpenReadOnly(const std::string& path) { return OpenRegular(path, false); }

#endif

// Reading only; a command that only reads never changes a file by mistake.
class TReadingFileSystem final : public TFileSystem {
public:
  explicit TReadingFileSystem(TFileSystem& system) : system_(system) {}
  std::unique_ptr<TFile> OpenExisting(const std::string& path) override { return OpenReadOnly(path); }
  std::unique_ptr<TFile> CreateNew(const std::string& path, const TFileIdentity*) override { Refuse(path); }
  void Rename(const std::string&, const std::string& to) override { Refuse(to); }
  void Remove(const std::string& path) override { Refuse(path); }
  bool Exists(const std::string& path) override { return system_.Exists(path); }
  bool Link(const std::string&, const std::string& newPath) override { Refuse(newPath); }
  void SyncFolder(const std::string&) override {}
  std::vector<std::string> List(const std::string& folder) override { return system_.List(folder); }
  std::string LinkTarget(const std::string& path) override { return system_.LinkTarget(path); }
  TFileIdentity Inspect(const std::string& path) override { return system_.Inspect(path); }
  bool SameFile(const std::string& a, const std::string& b) override { return system_.SameFile(a, b); }

private:
  [[noreturn]] static void Refuse(const std::string& path) { ThrowFileError(TErrorKind::AccessDenied, path); }
  TFileSystem& system_;
};

}  // namespace

bool SameFile(const TFileIdentity& a, const TFileIdentity& b) {
  if (!a.Exists || !b.Exists) return false;
  if (!a.Known || !b.Known) return true;
  return a.Volume == b.Volume && a.Number == b.Number;
}

std::unique_ptr<TFile> OpenDeviceForWriting(const std::string& path) { return OpenDevice(path); }

void TContentHash::Add(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t take = std::min(bytes.size(), Block - block_.size());
    block_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (block_.size() == Block) Fold();
  }
}

std::uint64_t TContentHash::Done() {
  Fold();
  return hash_ ^ total_;
}

void TContentHash::Fold() {
  const std::uint64_t h = std::hash<std::string_view>{}(block_);
  hash_ = (hash_ ^ h) * 0x100000001B3u + 0x9E3779B97F4A7C15u;
  total_ += block_.size();
  block_.clear();
}

TFileSystem& SystemFiles() {
#ifdef _WIN32
  static TWinFileSystem fs;
#else
  static TPosixFileSystem fs;
#endif
  return fs;
}

TFileSystem& SystemFilesForReading() {
  static TReadingFileSystem fs(SystemFiles());
  return fs;
}

std::string ReadWholeFile(TFileSystem& fs, const std::string& path, std::int64_t maxSize, TFileIdentity* identity) {
  auto file = fs.OpenExisting(path);
  if (identity) *identity = file->Identity();
  const std::int64_t size = file->Size();
  if (size > maxSize) ThrowFileError(TErrorKind::FileTooLarge, path);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    const std::size_t got = file->Read(bytes.data() + have, bytes.size() - have);
    if (got == 0) break;  // the file shrank meanwhile
    have += got;
  }
  bytes.resize(have);
  file->Close();
  return bytes;
}

}  // namespace vorlix
