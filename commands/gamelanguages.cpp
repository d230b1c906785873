#include "commands/gamelanguages.h"

#include "codepage/codepage.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "files/fileio.h"
#include "text/reader.h"
#include "text/writer.h"

namespace vorlix::formats {

std::unique_ptr<TTextTable> LoadForReading(const std::string& installDir, const std::string& code) {
  auto table = std::make_unique<TTextTable>();
  const TLanguageFiles files = ResolveLanguageFiles(installDir, code);
  // Commands that only read settle a save a kill cut short too, through the
  // layer that may write: the files are then a pair again.
  FinishInterruptedLanguageSave(files);
  LoadLanguage(*table, files, nullptr, SystemFilesForReading());
  return table;
}

std::string DefaultReferenceCode(const std::string& installDir) {
  for (const auto& c : ListLanguages(installDir))
    if (UpperAscii(c) == "ENG") return c;
  return {};
}

}  // namespace vorlix::formats
