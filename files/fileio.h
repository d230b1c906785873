#pragma once
// The byte-stream file layer under the reader and writer. Every operation
// raises EFileError with the kind of its failure. Tests replace the layer to
// make any single operation fail.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// What the system knows of one file itself: read from an open file, or from
// a path without following a link in its place.
struct TFileIdentity {
  bool Exists = false;
  bool Regular = false;  // a regular file: no link, folder, device or pipe
  bool Link = false;     // a symbolic link (on Windows a reparse point)
  bool Folder = false;
  bool Known = false;    // the layer knows identities; else only the three above say anything
  std::uint64_t Volume = 0, Number = 0;  // the file system and the file's number on it
  std::int64_t Size = 0;
  std::uint32_t Owner = 0, Group = 0, Mode = 0;  // POSIX owner, group and permissions
  std::uint32_t Attributes = 0;                  // Windows file attributes
};

// Whether two identities are one existing file (however it is named now).
// Layers without identities only say that both exist.
bool SameFile(const TFileIdentity& a, const TFileIdentity& b);

class TFile {
public:
  virtual ~TFile() = default;
  virtual std::int64_t Size() = 0;
  // Reads up to n bytes at the current position; returns how many were read (0 at the end).
  virtual std::size_t Read(void* buf, std::size_t n) = 0;
  // Writes all n bytes or raises (a short write is DiskFull).
  virtual void Write(const void* buf, std::size_t n) = 0;
  // Flushes the file's data to the disk.
  virtual void Sync() = 0;
  virtual void Close() = 0;
  // The open file's identity, whatever its path names meanwhile.
  virtual TFileIdentity Identity() {
    TFileIdentity id;
    id.Exists = id.Regular = true;
    id.Size = Size();
    return id;
  }
};

class TFileSystem {
public:
  virtual ~TFileSystem() = default;
  // Opens an existing file for reading and writing, shared. A file marked
  // read-only is refused as access denied, also for a privileged user.
  virtual std::unique_ptr<TFile> OpenExisting(const std::string& path) = 0;
  // Creates a new file that must not exist yet, with the owner and
  // permissions (on Windows the attributes) of `like` when given: the
  // identity of the open file it is to replace, never a path looked up again.
  virtual std::unique_ptr<TFile> CreateNew(const std::string& path, const TFileIdentity* like) = 0;
  // Replaces `to` by `from` in one step.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Removes a file; raises when it exists and cannot be removed.
  virtual void Remove(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Gives an existing file a second name; false where the file system
  // cannot (the caller then copies).
  virtual bool Link(const std::string& existing, const std::string& newPath) = 0;
  // Makes renames in the folder durable, where the platform needs it.
  virtual void SyncFolder(const std::string& folder) = 0;
  // The names of the entries of a folder; empty when it cannot be listed.
  virtual std::vector<std::string> List(const std::string& folder) = 0;
  // The file a path finally names when it is a symbolic link (links
  // followed, a relative target taken from the link's folder); the path
  // itself otherwise.
  virtual std::string LinkTarget(const std::string& path) = 0;
  // What `path` itself is, a link not followed. Layers without identities
  // know only whether it exists.
  virtual TFileIdentity Inspect(const std::string& path) {
    TFileIdentity id;
    id.Exists = id.Regular = Exists(path);
    return id;
  }
  // Whether two paths name the same existing file or folder, however they are
  // spelled (relative or absolute, through a linked folder). "" is the
  // current folder. Layers without identities compare the spellings.
  virtual bool SameFile(const std::string& a, const std::string& b) { return a == b; }
};

// The operating system's files.
TFileSystem& SystemFiles();

// The operating system's files for commands that only read: OpenExisting
// opens for reading alone, so read-only files (a game copied from a CD) are
// read like any other; everything that would change a file is refused as
// access denied. The editor's load, every save and the settling of a save a
// kill cut short (which commands that only read take first) use SystemFiles().
TFileSystem& SystemFilesForReading();

// The hash of a file's bytes, the same however they arrive: taken over
// blocks of a fixed size. Not for strangers' files: it tells a file from its
// own earlier state (a stamp, a journal's record), not one file from another
// made to collide.
class TContentHash {
public:
  void Add(std::string_view bytes);
  std::uint64_t Done();

private:
  static constexpr std::size_t Block = 1 << 16;
  void Fold();
  std::string block_;
  std::uint64_t hash_ = 0xCBF29CE484222325u;
  std::uint64_t total_ = 0;
};

// A device or a pipe named as the place to write to (/dev/null, CON, a
// named pipe): opened for writing as it is, never replaced; its errors are
// the layer's (a full device says so). Sync does nothing there.
std::unique_ptr<TFile> OpenDeviceForWriting(const std::string& path);

// Reads a whole file through the layer, opened as OpenExisting opens it. A
// file longer than maxSize is refused as FileTooLarge before a byte is read.
// With `identity`, the identity of the file read is put there.
std::string ReadWholeFile(TFileSystem& fs, const std::string& path,
                          std::int64_t maxSize = std::numeric_limits<std::int64_t>::max(),
                          TFileIdentity* identity = nullptr);

}  // namespace vorlix
