/*
 * Gives the fuzz targets a scratch folder, created on the first call of ScratchDir and shared from
 * then on, and a small filled text table.
 */
#include "fuzz/check.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace vorlix::fuzz {

namespace {

std::string MakeScratch() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vorlix-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl holds the real path afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

struct TScratch {
  std::string path = MakeScratch();
  ~TScratch() {
    // The error code keeps remove_all from throwing out of a destructor, which would terminate the
    // process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& ScratchDir() {
  static TScratch scratch;
  return scratch.path;
}

std::unique_ptr<TTextTable> SmallLanguage(std::initializer_list<const char*> keys, const char* text) {
  auto t = std::make_unique<TTextTable>();
  t->TextCount = static_cast<int>(keys.size());
  int i = 0;
  for (const char* key : keys) {
    t->Texts[i].Key = key;
    t->Texts[i].Text = text;
    // Three keys get 2, 1, 0.
    t->Texts[i].OrigIndex = t->TextCount - 1 - i;
    ++i;
  }
  return t;
}

}  // namespace vorlix::fuzz
