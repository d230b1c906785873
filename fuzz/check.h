#pragma once
// What the fuzz targets share: a check that aborts, so that libFuzzer keeps
// the input that broke a promise, and a scratch folder for the run.

#include <cstdio>
#include <cstdlib>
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

}  // namespace vorlix::fuzz
