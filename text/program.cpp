// The editor's one table and its entry points. Kept apart from the table's
// code so that programs without it (vorlix-cli, the tests) do not build 4096
// empty slots at every start.
#include "install/installation.h"
#include "text/reader.h"
#include "text/table.h"
#include "text/writer.h"

namespace vorlix {

TTextTable ProgramTable;

void LoadLanguage(const TLanguageFiles& files, const TAddKey& addKey) { LoadLanguage(ProgramTable, files, addKey); }

void SaveLanguage(const std::string& code, const TBeforeReplace& before) {
  SaveLanguage(ProgramTable, InstallDir, code, SystemFiles(), before);
}

}  // namespace vorlix
