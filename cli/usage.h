#pragma once
// Wrong use, told in German: the argument parser's errors carry English
// texts, which the user never sees.

#include <CLI/Error.hpp>

#include <string>

namespace vorlix::cli {

// The German text for an error of the argument parser, by its kind; the
// names and values it concerns are taken from the parser's message.
std::string UsageText(const CLI::ParseError& e);

}  // namespace vorlix::cli
