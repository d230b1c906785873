#pragma once
// A language's files in the game, as paths of this file system. Turning the
// installation folder into them looks at the disk (each name is matched
// without regard to case, see ToNativePath), so it is done once per language
// and the value shared by the steps that stamp, settle, load and save them.

#include <string>

namespace vorlix {

struct TLanguageFiles {
  std::string InstallDir;  // as the program holds it, for messages
  std::string Code;
  std::string Keys;  // ...\Text\text.dbg
  std::string Text;  // ...\Text\text.CODE
  std::string Wide;  // ...\Text\unicodeText.CODE
};

// The files of language `code` of the game in `installDir`. A code that
// could name a file outside the Text folder is resolved too: the steps
// refuse it, each in its own way.
TLanguageFiles ResolveLanguageFiles(const std::string& installDir, const std::string& code);
// The keys file alone, as ResolveLanguageFiles finds it.
std::string ResolveKeysFile(const std::string& installDir);

}  // namespace vorlix
