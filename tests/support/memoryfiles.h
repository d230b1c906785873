#pragma once
// A file layer held in memory: the fuzz targets load and save through it
// thousands of times a second without touching the disk.

#include "files/fileio.h"

#include <map>
#include <memory>
#include <string>

namespace vorlix::test {

class TMemoryFiles final : public TFileSystem {
public:
  std::map<std::string, std::string> Files;  // path -> contents

  std::unique_ptr<TFile> OpenExisting(const std::string& path) override;
  std::unique_ptr<TFile> CreateNew(const std::string& path, const TFileIdentity* like) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  bool Exists(const std::string& path) override { return Files.count(path) != 0; }
  // The second name holds the bytes the file had then: the writer never
  // writes into a file it has linked.
  bool Link(const std::string& existing, const std::string& newPath) override;
  void SyncFolder(const std::string&) override {}
  std::vector<std::string> List(const std::string& folder) override;
  std::string LinkTarget(const std::string& path) override { return path; }
};

}  // namespace vorlix::test
