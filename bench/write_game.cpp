// Writes the worst-case language as a game folder: DIR/Text/text.dbg,
// text.ENG and unicodeText.ENG. For the whole-command benchmarks of
// whole_commands.sh.
#include "bench/languages.h"
#include "text/writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace vorlix;

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also false when the file could not be opened, since the write on a stream that is not open
  // fails.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path text = std::filesystem::path(argv[1]) / "Text";
  std::filesystem::create_directories(text);
  auto table = std::make_unique<TTextTable>();
  bench::Generate(bench::TShape::WorstCase, *table);
  // text.dbg has the format of a language file whose texts are the keys. So the keys move into the
  // Text fields of a second table, and OrigIndex = i keeps key i at the position of text i.
  auto keys = std::make_unique<TTextTable>();
  keys->TextCount = table->TextCount;
  for (int i = 0; i < table->TextCount; ++i) {
    keys->Texts[i].Text = table->Texts[i].Key;
    keys->Texts[i].OrigIndex = i;
  }
  // Stops at the first file that fails; the exit code is then 1, against 2 for wrong usage.
  const bool ok = WriteFile(text / "text.dbg", BuildLanguageFile(*keys, false)) &&
                  WriteFile(text / "text.ENG", BuildLanguageFile(*table, false)) &&
                  WriteFile(text / "unicodeText.ENG", BuildLanguageFile(*table, true));
  return ok ? 0 : 1;
}
