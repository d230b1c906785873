#pragma once
// What the fuzz targets share: a check that aborts, so that libFuzzer keeps
// the input that broke a promise, a scratch folder for the run, and a small
// language to import into.

#include "text/table.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#define FUZZ_CHECK(cond)                                                         \
  do {                                                                           \
    if (!(cond)) {                                                               \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                              \
    }                                                                            \
  } while (0)

namespace vorlix::fuzz {

// A folder of our own for the whole run, removed when the process ends.
const std::string& ScratchDir();

// A loaded language of these keys, each entry holding `text`, listed in the
// reverse of the files' order so that display order and file order differ.
std::unique_ptr<TTextTable> SmallLanguage(std::initializer_list<const char*> keys, const char* text);

}  // namespace vorlix::fuzz
