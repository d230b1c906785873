#pragma once
// Wrong use found by the argument parser, as facts: the parser's own
// messages are English and are never read. What was wrong is taken from
// the kind of its error and from what it holds once it stopped: the options
// it was given, those it still misses, and the word it stopped at.

#include <CLI/App.hpp>

#include <string>
#include <vector>

namespace vorlix::cli {

// Parses `args` (without the program's name, in the order typed). Wrong use
// is thrown as an EUsageError with its facts; help and version pass as the
// parser raises them (CLI::Success and the kinds derived from it).
void ParseArguments(CLI::App& app, const std::vector<std::string>& args);

}  // namespace vorlix::cli
