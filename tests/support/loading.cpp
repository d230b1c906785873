/*
 * Resolves folder and code into the language's files anew on each call, then hands them to the
 * program's own functions.
 */
#include "tests/support/loading.h"

#include "install/languagefiles.h"
#include "files/errors.h"
#include "text/tablefile.h"

namespace vorlix::test {

void LoadLanguage(TTextTable& table, const std::string& installDir, const std::string& code, const TAddKey& addKey,
                  TFileSystem& fs, TFileSystem& settling) {
  const TLanguageFiles files = ResolveLanguageFiles(installDir, code);
  // Must come before the load, so that `fs` reads the settled files; its own layer keeps these
  // operations out of what `fs` may count or fail.
  FinishInterruptedLanguageSave(files, settling);
  vorlix::LoadLanguage(table, files, addKey, fs);
}

void SaveLanguage(TTextTable& table, const std::string& installDir, const std::string& code, TFileSystem& fs,
                  const TBeforeReplace& beforeReplace) {
  vorlix::SaveLanguage(table, ResolveLanguageFiles(installDir, code), fs, beforeReplace);
}

TLanguageStamp StampLanguage(const std::string& installDir, const std::string& code) {
  return vorlix::StampLanguage(ResolveLanguageFiles(installDir, code));
}

std::string ReadZString(std::string_view bytes, std::int64_t offset, const std::string& path, int entry) {
  // The view returns a fault as a value; the path is added here, where it becomes an exception.
  const auto checked = TTableFile(bytes).StringAt(offset, entry);
  if (checked.Fault) throw EFileError(checked.Fault->Facts(path));
  return std::string(checked.Value);
}

}  // namespace vorlix::test
