/*
 * Loads a language through the file access meant for reading and finds the game's English as
 * default reference.
 */
#include "formats/gamelanguages.h"

#include "codepage/codepage.h"
#include "install/installation.h"
#include "text/fileio.h"
#include "text/reader.h"

namespace vorlix::formats {

std::unique_ptr<TTextTable> LoadForReading(const std::string& installDir, const std::string& code) {
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, installDir, code, nullptr, SystemFilesForReading());
  return table;
}

// Returns the code as the game spells it, or an empty string when there is none.
std::string DefaultReferenceCode(const std::string& installDir) {
  for (const auto& c : ListLanguages(installDir))
    if (UpperAscii(c) == "ENG") return c;
  return {};
}

}  // namespace vorlix::formats
