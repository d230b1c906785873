// LoadLanguage on a keys file and a language file made of arbitrary bytes.
// Input: a 32-bit little-endian length of the keys file, the keys file, then
// the language file. Every input either loads or raises EFileError; a load
// that succeeds must hold exactly the strings the offsets point at, and is
// saved and loaded again and must give back every key and text, with no
// temporary left behind.

#include "fuzz/check.h"
#include "install/paths.h"
#include "tests/support/loading.h"
#include "tests/support/memoryfiles.h"
#include "files/errors.h"
#include "text/reader.h"
#include "text/writer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vorlix;
using namespace vorlix::test;

namespace {

struct TGame {
  std::string dir;  // a real folder, so that the paths resolve as they do for the program
  std::string keys, lang, wide;
  TGame() {
    dir = fuzz::ScratchDir() + "/game";
    std::filesystem::create_directories(dir + "/Text");
    keys = ToNativePath(KeysFilePath(dir), "");
    lang = ToNativePath(LanguageFilePath(dir, "ENG"), "");
    wide = ToNativePath(WideLanguageFilePath(dir, "ENG"), "");
  }
};

const TGame& Game() {
  static TGame game;
  return game;
}

std::int32_t Word(std::string_view bytes, std::size_t k) {
  std::uint32_t w = 0;
  for (std::size_t b = 0; b < 4; ++b) w |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * k + b])) << (8 * b);
  return static_cast<std::int32_t>(w);
}

// The plain reading of the format, one word and one string at a time, to
// hold the loader against: the number of entries, or -1 when a word or a
// string lies (partly) outside the file or the table is longer than MaxTexts.
int PlainCount(std::string_view bytes) {
  int words = 0;
  std::int64_t first = 0;
  do {
    if (words == MaxTexts || 4 * static_cast<std::size_t>(words) + 4 > bytes.size()) return -1;
    if (words == 0) first = Word(bytes, 0);
    ++words;
  } while (4 * static_cast<std::int64_t>(words) != first);
  for (int i = 0; i < words; ++i) {
    const std::int64_t offset = Word(bytes, static_cast<std::size_t>(i));
    if (offset < 0 || offset >= static_cast<std::int64_t>(bytes.size())) return -1;
    if (bytes.find('\0', static_cast<std::size_t>(offset)) == std::string_view::npos) return -1;
  }
  return words;
}

void ExpectSameEntries(const TTextTable& a, const TTextTable& b) {
  FUZZ_CHECK(a.TextCount == b.TextCount);
  for (int i = 0; i < a.TextCount; ++i) {
    FUZZ_CHECK(a.Texts[i].Key == b.Texts[i].Key);
    FUZZ_CHECK(a.Texts[i].Text == b.Texts[i].Text);
    FUZZ_CHECK(b.Texts[i].OrigIndex == i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TGame& game = Game();
  std::uint32_t keysLen = 0;
  for (std::size_t k = 0; k < 4 && k < size; ++k) keysLen |= static_cast<std::uint32_t>(data[k]) << (8 * k);
  const std::string_view rest(reinterpret_cast<const char*>(data) + (size < 4 ? size : 4), size < 4 ? 0 : size - 4);
  const std::size_t split = keysLen < rest.size() ? keysLen : rest.size();

  test::TMemoryFiles fs;
  fs.Files[game.keys] = std::string(rest.substr(0, split));
  fs.Files[game.lang] = std::string(rest.substr(split));
  const auto before = fs.Files;

  auto table = std::make_unique<TTextTable>();
  std::vector<std::string> added;
  try {
    LoadLanguage(*table, game.dir, "ENG", [&](std::string_view key) { added.emplace_back(key); }, fs, fs);
  } catch (const EFileError& e) {
    // It fails exactly where the plain reading fails: in the keys file when
    // that one is broken, else in the language file.
    const int keys = PlainCount(before.at(game.keys));
    const int texts = PlainCount(before.at(game.lang));
    FUZZ_CHECK(keys < 0 || texts != keys);
    FUZZ_CHECK(e.Path() == (keys < 0 ? game.keys : game.lang));
    FUZZ_CHECK(table->TextCount >= 0 && table->TextCount <= MaxTexts);
    FUZZ_CHECK(!ErrorText(e.Facts()).empty());
    FUZZ_CHECK(fs.Files == before);  // a load only reads
    return 0;
  }
  FUZZ_CHECK(table->TextCount == PlainCount(before.at(game.keys)));
  FUZZ_CHECK(table->TextCount == PlainCount(before.at(game.lang)));
  FUZZ_CHECK(static_cast<int>(added.size()) == table->TextCount);
  for (int i = 0; i < table->TextCount; ++i) {
    const TText& t = table->Texts[i];
    FUZZ_CHECK(added[i] == t.Key);
    FUZZ_CHECK(t.OrigIndex == i);
    // The plain reading of one string at a time, to hold the loader against.
    FUZZ_CHECK(t.Key == ReadZString(before.at(game.keys), Word(before.at(game.keys), i), game.keys, i));
    FUZZ_CHECK(t.Offset == Word(before.at(game.lang), i));
    FUZZ_CHECK(t.Text == ReadZString(before.at(game.lang), t.Offset, game.lang, i));
  }

  // Nothing lost: what was loaded survives a save and a second load.
  SaveLanguage(*table, game.dir, "ENG", fs);
  FUZZ_CHECK(fs.Files.size() == 3);  // keys, language and wide file; no temporary
  FUZZ_CHECK(fs.Files.at(game.keys) == before.at(game.keys));
  auto again = std::make_unique<TTextTable>();
  LoadLanguage(*again, game.dir, "ENG", nullptr, fs, fs);
  ExpectSameEntries(*table, *again);

  const std::string& wide = fs.Files.at(game.wide);
  std::size_t wantWide = 4 * static_cast<std::size_t>(table->TextCount);
  for (int i = 0; i < table->TextCount; ++i) wantWide += 2 * (table->Texts[i].Text.size() + 1);
  FUZZ_CHECK(wide.size() == wantWide);
  return 0;
}
