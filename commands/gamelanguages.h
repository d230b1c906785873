#pragma once
// The game's languages as the commands that only read them take them: a
// language loaded without the right to change its files, and the reference
// language the others are compared with.

#include "text/table.h"

#include <memory>
#include <string>

namespace vorlix::formats {

// The language `code` (in the code page of names) of the game in
// `installDir`, loaded for reading only: read-only files are fine; a save a
// kill cut short is settled first. Raises EFileError.
std::unique_ptr<TTextTable> LoadForReading(const std::string& installDir, const std::string& code);

// The reference language when none is named: ENG, as the game names it,
// when the game has it; else "".
std::string DefaultReferenceCode(const std::string& installDir);

}  // namespace vorlix::formats
