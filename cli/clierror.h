#pragma once

#include "formats/placederror.h"

#include <stdexcept>

namespace vorlix::cli {

// A failure of a command, with the file and line it concerns where there is
// one; printed once as "FILE:LINE: text", exit status 1.
using ECliError = formats::EPlacedError;

// Wrong use of the program: exit status 2.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The exit statuses of vorlix-cli.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;         // the message says why, with its place
inline constexpr int ExitWrongUse = 2;
inline constexpr int ExitProblemsFound = 3;  // check: the game's files have problems

}  // namespace vorlix::cli
