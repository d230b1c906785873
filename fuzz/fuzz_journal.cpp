// The journal of a save cut short, as arbitrary bytes beside a language, and
// what settling does with it: whatever the journal says, nothing outside the
// Text folder is touched, the keys file never, and a journal left alone
// leaves every file as it was.

#include "fuzz/check.h"
#include "tests/support/memoryfiles.h"
#include "files/errors.h"
#include "files/transaction.h"

#include <cstdint>
#include <map>
#include <string>

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::TMemoryFiles fs;
  fs.Files = {{"G/Text/text.ENG", "eng"},
              {"G/Text/unicodeText.ENG", "wide"},
              {"G/Text/text.dbg", "keys"},
              {"G/Text/~vorlix-1-aaaa.tmp", "neu"},
              {"G/Text/~vorlix-1-bbbb.tmp", "neu wide"},
              {"G/other/victim", "opfer"},
              {"G/other/~vorlix-1-aaaa.tmp", "fremd"}};
  fs.Files["G/Text/~vorlix-text.ENG.journal"] = std::string(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, std::string> before = fs.Files;
  try {
    const TSettled settled = FinishInterruptedSave(fs, {"G/Text/text.ENG", "G/Text/unicodeText.ENG"});
    if (settled.LeftAlone()) FUZZ_CHECK(fs.Files == before);
    RemoveStaleTemporaries(fs, "G/Text");
  } catch (const EFileError&) {
  }
  FUZZ_CHECK(fs.Files.at("G/Text/text.dbg") == "keys");
  FUZZ_CHECK(fs.Files.count("G/other/victim") && fs.Files.at("G/other/victim") == "opfer");
  FUZZ_CHECK(fs.Files.count("G/other/~vorlix-1-aaaa.tmp") && fs.Files.at("G/other/~vorlix-1-aaaa.tmp") == "fremd");
  for (const auto& [path, bytes] : fs.Files) FUZZ_CHECK(before.count(path) || path.rfind("G/Text/", 0) == 0);
  return 0;
}
