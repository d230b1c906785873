/*
 * Makes repeatable languages in memory and on disk. Generate fills a table from a fixed seed;
 * TBenchGame turns such a table into the three files of a scratch folder, and GenerateLoaded reads
 * them back through the loader, the folder being gone again when it returns.
 */
#include "bench/languages.h"
#include "tests/support/loading.h"

#include "text/reader.h"
#include "text/writer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vorlix::bench {

void Generate(TShape shape, TTextTable& table) {
  // All draws come from this one sequence, so adding or reordering a pick changes the data
  // generated after it.
  std::mt19937 rng(4096);
  const bool worst = shape == TShape::WorstCase;
  const int n = worst ? MaxTexts : 2000;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* prefixes[] = {"MENU_OPTIONS_AUDIO_", "MENU_OPTIONS_VIDEO_", "RACE_RESULTS_", "CAR_", "m"};
  // "\xfc" stands apart from "ber " because in one literal the escape would take b and e as
  // further hex digits.
  const std::string words[] = {"Polizei ", "Verfolgung ", "Strecke ", "Zeit ", "Runde ", "\xfc", "ber ", "Rennen ",
                               "schneller ", "%d ", "\r\n"};
  table.TextCount = n;
  for (int i = 0; i < n; ++i) {
    TText& t = table.Texts[i];
    // The first entry has no earlier key to copy, and pick(0, -1) would be an invalid range.
    if (worst && i > 0 && pick(0, 3) == 0) {
      t.Key = table.Texts[pick(0, i - 1)].Key;  // many equal keys
    } else {
      std::string key = prefixes[pick(0, 4)];
      const int len = pick(8, 40);
      while (static_cast<int>(key.size()) < len) key += static_cast<char>('A' + pick(0, 25));
      // Cuts a prefix longer than the drawn length: 19 bytes of "MENU_OPTIONS_AUDIO_" at length 8
      // leave "MENU_OPT".
      key.resize(len);
      t.Key = key;
    }
    std::string text;
    const int len = worst ? pick(0, 2000) : pick(40, 80);
    while (static_cast<int>(text.size()) < len) text += words[pick(0, 10)];
    // The cut may fall inside a word, even between CR and LF.
    text.resize(len);
    t.Text = text;
    t.OrigIndex = i;
  }
}

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

TBenchGame::TBenchGame(TShape shape) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vorlix-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  std::filesystem::create_directory(dir_ + "/Text");
  TTextTable table;
  Generate(shape, table);
  TTextTable keys;
  keys.TextCount = table.TextCount;
  // Keys go into the Text field here, so that the same builder can write them as the contents of
  // text.dbg.
  for (int i = 0; i < table.TextCount; ++i) keys.Texts[i].Text = table.Texts[i].Key, keys.Texts[i].OrigIndex = i;
  WriteFile(TextFile("text.dbg"), BuildLanguageFile(keys, false));
  WriteFile(TextFile("text.ENG"), BuildLanguageFile(table, false));
  WriteFile(TextFile("unicodeText.ENG"), BuildLanguageFile(table, true));
}

void GenerateLoaded(TShape shape, TTextTable& table) {
  const TBenchGame game(shape);
  test::LoadLanguage(table, game.Dir(), "ENG", nullptr);
}

TBenchGame::~TBenchGame() {
  // With an error code remove_all reports a failure instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace vorlix::bench
