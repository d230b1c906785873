#include "fuzz/check.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace vorlix::fuzz {

namespace {

std::string MakeScratch() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vorlix-fuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

struct TScratch {
  std::string path = MakeScratch();
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& ScratchDir() {
  static TScratch scratch;
  return scratch.path;
}

}  // namespace vorlix::fuzz
