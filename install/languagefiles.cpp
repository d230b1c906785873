/*
 * Derives the native paths of a language's three files from the installation folder; the keys path
 * comes from ResolveKeysFile in both functions, so they agree on it.
 */
#include "install/languagefiles.h"

#include "install/paths.h"

namespace vorlix {

TLanguageFiles ResolveLanguageFiles(const std::string& installDir, const std::string& code) {
  TLanguageFiles files;
  files.InstallDir = installDir;
  files.Code = code;
  files.Keys = ResolveKeysFile(installDir);
  files.Text = ToNativePath(LanguageFilePath(installDir, code));
  files.Wide = ToNativePath(WideLanguageFilePath(installDir, code));
  return files;
}

std::string ResolveKeysFile(const std::string& installDir) { return ToNativePath(KeysFilePath(installDir)); }

}  // namespace vorlix
