#pragma once
// The commands of vorlix-cli. Each is one file: its options and help, the
// request it makes of the commands' library, and how it prints the result.

#include "codepage/codepage.h"
#include "install/installation.h"

#include <CLI/CLI.hpp>

#include <functional>

namespace vorlix::cli {

// A command: its part of the command line, and what runs it once that is parsed.
struct TCommand {
  CLI::App* Parsed;
  std::function<int(const TGame&, const TCodePage&)> Run;
};

TCommand AddLanguages(CLI::App& app);  // languages.cpp
TCommand AddExport(CLI::App& app);     // export.cpp
TCommand AddImport(CLI::App& app);     // import.cpp
TCommand AddReplace(CLI::App& app);    // replace.cpp
TCommand AddCheck(CLI::App& app);      // check.cpp
TCommand AddStats(CLI::App& app);      // stats.cpp
TCommand AddDiff(CLI::App& app);       // diff.cpp
TCommand AddFonts(CLI::App& app);      // fonts.cpp
TCommand AddPreview(CLI::App& app);    // previewpng.cpp

}  // namespace vorlix::cli
