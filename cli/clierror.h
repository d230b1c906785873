#pragma once

#include "cli/usageerror.h"
#include "exchange/placederror.h"

namespace vorlix::cli {

// A failure of a command, with the file and line it concerns where there is
// one; printed once as "FILE:LINE: text", exit status 1.
using ECliError = formats::EPlacedError;

// The exit statuses of vorlix-cli.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;         // the message says why, with its place
inline constexpr int ExitWrongUse = 2;
inline constexpr int ExitProblemsFound = 3;  // check: the game's files have problems

}  // namespace vorlix::cli
