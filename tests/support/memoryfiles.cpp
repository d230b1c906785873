/*
 * Keeps each file's contents as a string in the Files map, while an open file is just a path and a
 * position. Each read, write, sync or size call looks the path up again, so a handle follows the
 * name and not the contents: it sees what others wrote there, and fails once the name is gone. The
 * layer must outlive its handles.
 */
#include "tests/support/memoryfiles.h"

#include "files/errors.h"

#include <algorithm>
#include <cstring>

namespace vorlix::test {

namespace {

class TMemoryFile final : public TFile {
public:
  TMemoryFile(TMemoryFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
  std::int64_t Size() override { return static_cast<std::int64_t>(Bytes().size()); }
  std::size_t Read(void* buf, std::size_t n) override {
    const std::string& bytes = Bytes();
    // At or past the end this gives 0. In a file of 10 bytes at position 8, asking for 4 gives 2,
    // and the next read gives 0.
    const std::size_t got = pos_ < bytes.size() ? std::min(n, bytes.size() - pos_) : 0;
    std::memcpy(buf, bytes.data() + pos_, got);
    pos_ += got;
    return got;
  }
  void Write(const void* buf, std::size_t n) override {
    std::string& bytes = Bytes();
    // Grows the file only when needed: writing 3 bytes at the start of a 10-byte file leaves the
    // other 7.
    if (bytes.size() < pos_ + n) bytes.resize(pos_ + n);
    std::memcpy(bytes.data() + pos_, buf, n);
    pos_ += n;
  }
  // Nothing to flush; the lookup still raises for a closed or vanished file.
  void Sync() override { Bytes(); }
  void Close() override { closed_ = true; }

private:
  // The file may have been renamed or removed meanwhile; a handle of a removed
  // file is an error here, which is stricter than the platforms are.
  std::string& Bytes() {
    auto it = owner_.Files.find(path_);
    if (closed_ || it == owner_.Files.end()) ThrowFileError(TErrorKind::IoError, path_, 9);
    return it->second;
  }

  TMemoryFiles& owner_;
  std::string path_;
  std::size_t pos_ = 0;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<TFile> TMemoryFiles::OpenExisting(const std::string& path) {
  if (!Exists(path)) ThrowFileError(TErrorKind::NotFound, path);
  return std::make_unique<TMemoryFile>(*this, path);
}

std::unique_ptr<TFile> TMemoryFiles::CreateNew(const std::string& path, const TFileIdentity*) {
  if (Exists(path)) ThrowFileError(TErrorKind::AccessDenied, path);
  // Makes the empty entry, without which the new handle's first lookup would fail.
  Files[path];
  return std::make_unique<TMemoryFile>(*this, path);
}

void TMemoryFiles::Rename(const std::string& from, const std::string& to) {
  auto it = Files.find(from);
  if (it == Files.end()) ThrowFileError(TErrorKind::NotFound, from);
  // The contents are taken out before the erase destroys them. An existing target is replaced, and
  // a rename onto itself keeps the file.
  std::string bytes = std::move(it->second);
  Files.erase(it);
  Files[to] = std::move(bytes);
}

bool TMemoryFiles::Link(const std::string& existing, const std::string& newPath) {
  auto it = Files.find(existing);
  if (it == Files.end()) ThrowFileError(TErrorKind::NotFound, existing);
  if (Exists(newPath)) ThrowFileError(TErrorKind::AccessDenied, newPath);
  Files[newPath] = it->second;
  return true;
}

std::vector<std::string> TMemoryFiles::List(const std::string& folder) {
  std::vector<std::string> names;
  // Only direct children count: for folder "a", "a/b" is listed as "b" and "a/b/c" is left out.
  // The names come out in the map's sorted order.
  const std::string prefix = folder.empty() ? "" : folder + "/";
  for (const auto& [path, bytes] : Files)
    if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
      names.push_back(path.substr(prefix.size()));
  return names;
}

// Removing a path that is not there does nothing and raises nothing.
void TMemoryFiles::Remove(const std::string& path) { Files.erase(path); }

}  // namespace vorlix::test
