#pragma once
// Runs vorlix-cli from outside, as a user's shell or script does.

#include <string>
#include <vector>

namespace vorlix::test {

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs `program` with `args`; `env` holds NAME=VALUE settings added to the
// environment (WINEPREFIX is always set, to an empty prefix unless given).
TRun Run(const std::string& program, const std::vector<std::string>& args,
         const std::vector<std::string>& env = {});

}  // namespace vorlix::test
