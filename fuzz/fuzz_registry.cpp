// The registry stand-in on a system.reg of arbitrary bytes, and what the
// program does next with the folder it finds: the path rules, the mapping to
// this file system and the language listing. Every input either gives a
// folder (or none) or raises EInstallError.

#include "fuzz/check.h"
#include "install/installation.h"
#include "install/paths.h"
#include "install/registry.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vorlix;

namespace {

struct TPrefix {
  std::string prefix, reg;
  TPrefix() {
    namespace fs = std::filesystem;
    const std::string root = fuzz::ScratchDir();
    prefix = root + "/prefix";
    reg = prefix + "/system.reg";
    fs::create_directories(prefix + "/dosdevices");
    fs::create_directories(prefix + "/drive_c/Games/NFS/Text");
    fs::create_symlink("../drive_c", prefix + "/dosdevices/c:");
    for (const char* name : {"text.dbg", "text.eng", "TEXT.GER", "text.num", "unicodeText.eng"})
      std::ofstream(prefix + "/drive_c/Games/NFS/Text/" + name) << "x";
    SetWinePrefix(prefix);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TPrefix prefix;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(prefix.reg, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // The unescaping on its own, over the whole text.
  UnescapeWineString(text);

  TWineRegistry registry(prefix.reg);
  std::string dir;
  try {
    if (!FindInstallDir(registry, dir)) return 0;
  } catch (const EInstallError&) {
    return 0;
  }
  // Paths of real registries are short; a very long one only slows the run.
  if (dir.size() > 4096) return 0;

  for (const std::string& path : {KeysFilePath(dir), LanguageFilePath(dir, "ENG"), WideLanguageFilePath(dir, "ENG")}) {
    const std::string native = ToNativePath(path);
    FUZZ_CHECK(!native.empty());
    FUZZ_CHECK(native.find('\\') == std::string::npos);  // every separator became '/'
  }
  for (const std::string& code : ListLanguages(dir)) {
    FUZZ_CHECK(code.size() <= 3);
    FUZZ_CHECK(code != "DBG" && code != "NUM");
  }
  return 0;
}
