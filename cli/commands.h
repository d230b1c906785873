#pragma once
// The commands of vorlix-cli. Each returns the exit status or raises
// ECliError / EFileError (status 1) or EUsageError (status 2).

#include "changes.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::cli {

// Finds the game as the editor does, the given folder first; raises when it is missing.
void FindGame(const std::optional<std::string>& installDir);

struct TExportOptions {
  std::string Code;
  bool Sorted = false;
  std::string Output;  // empty: standard output
};

struct TImportOptions {
  std::string Code;
  std::string Input;
};

int CmdLanguages(std::ostream& out);
int CmdExport(const TExportOptions& opt, std::ostream& out);
int CmdImport(const TImportOptions& opt, std::ostream& out);

// The changes an import CSV asks for: a header naming "index", "text" and
// optionally "key", then one record per change. Raises ECliError naming the line.
std::vector<TChange> ChangesFromCsv(const std::string& text);

// Reads a whole file given on the command line; raises ECliError.
std::string ReadInputFile(const std::string& path);
// Writes a whole file given on the command line, or standard output for "".
void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out);

}  // namespace vorlix::cli
