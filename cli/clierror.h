#pragma once

#include <stdexcept>

namespace vorlix::cli {

// A failure of a command: its text goes to standard error, the exit status is 1.
class ECliError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Wrong use of the program: exit status 2.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace vorlix::cli
