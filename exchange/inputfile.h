#pragma once
// An input file (CSV, PO, workbook, XLIFF) read whole, but never more than
// a reader accepts (MaxInputBytes): a file by its size before reading, a
// pipe after one piece past the bound.

#include <filesystem>
#include <string>

namespace vorlix::formats {

// The whole file at `path`; `name` names it in errors. Raises EPlacedError.
std::string ReadInputFile(const std::filesystem::path& path, const std::string& name);

// Standard input to its end, as bytes; `name` names it in errors. Raises EPlacedError.
std::string ReadStandardInput(const std::string& name);

}  // namespace vorlix::formats
