#pragma once
// The byte-stream file layer under the reader and writer. Every operation
// raises EFileError with the kind of its failure. Tests replace the layer to
// make any single operation fail.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {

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
};

class TFileSystem {
public:
  virtual ~TFileSystem() = default;
  // Opens an existing file for reading and writing, shared. A file marked
  // read-only is refused as access denied, also for a privileged user.
  virtual std::unique_ptr<TFile> OpenExisting(const std::string& path) = 0;
  // Creates a new file that must not exist yet, with the permissions of
  // modeFrom when that file exists.
  virtual std::unique_ptr<TFile> CreateNew(const std::string& path, const std::string& modeFrom) = 0;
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

// Reads a whole file through the layer, opened as OpenExisting opens it. A
// file longer than maxSize is refused as FileTooLarge before a byte is read.
std::string ReadWholeFile(TFileSystem& fs, const std::string& path,
                          std::int64_t maxSize = std::numeric_limits<std::int64_t>::max());

}  // namespace vorlix
