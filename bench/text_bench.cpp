// Each operation next to its floor: the least any implementation must spend.
#include "bench/languages.h"
#include "tests/support/loading.h"
#include "text/ordering.h"
#include "text/reader.h"
#include "text/writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorlix;
using namespace vorlix::test;
using namespace vorlix::bench;

namespace {

// The first benchmark argument selects the language: 0 is the worst case, anything else the
// typical one. Label and LabelWithTerm repeat this mapping and must change with it.
TShape ShapeOf(const benchmark::State& state) { return state.range(0) == 0 ? TShape::WorstCase : TShape::Typical; }

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "worst case" : "typical"); }

// Takes the size from fstat and fetches the file with a single read, so the floor has no buffering
// or growing string in it. A short read aborts the whole run, since its time would mean nothing.
std::string ReadAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat st {};
  ::fstat(fd, &st);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  if (::read(fd, bytes.data(), bytes.size()) != st.st_size) std::abort();
  ::close(fd);
  return bytes;
}

void WriteNew(const std::string& path, const std::string& bytes) {
  // O_EXCL makes the open fail when the file is already there, so a caller that loops must remove
  // it between rounds.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
  // A failed open is caught here as well: write on descriptor -1 returns -1, which differs from
  // any size, even 0.
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::fsync(fd);
  ::close(fd);
}

// Reading both files' bytes into memory in one go.
void BM_Load_Floor(benchmark::State& state) {
  // The folder is generated before the loop and therefore stays out of the measured time.
  TBenchGame game(ShapeOf(state));
  for (auto _ : state) {
    auto keys = ReadAll(game.TextFile("text.dbg"));
    auto texts = ReadAll(game.TextFile("text.ENG"));
    benchmark::DoNotOptimize(keys.data());
    benchmark::DoNotOptimize(texts.data());
  }
  Label(state);
}

void BM_Load_LoadLanguage(benchmark::State& state) {
  TBenchGame game(ShapeOf(state));
  // One table serves all rounds, so from the second round on the load meets a table that is
  // already filled.
  auto table = std::make_unique<TTextTable>();
  for (auto _ : state) {
    LoadLanguage(*table, game.Dir(), "ENG", nullptr);
    benchmark::DoNotOptimize(table->TextCount);
  }
  Label(state);
}

// Writing and flushing the same bytes to two new files.
void BM_Save_Floor(benchmark::State& state) {
  TBenchGame game(ShapeOf(state));
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, game.Dir(), "ENG", nullptr);
  // Both files are built in memory beforehand; the loop times only creating, writing, flushing and
  // closing.
  const std::string bytes8 = BuildLanguageFile(*table, false), bytes16 = BuildLanguageFile(*table, true);
  const std::string a = game.TextFile("floor.a"), b = game.TextFile("floor.b");
  for (auto _ : state) {
    WriteNew(a, bytes8);
    WriteNew(b, bytes16);
    // The removal is not timed but cannot be dropped: WriteNew would find its file in the next
    // round and abort.
    state.PauseTiming();
    ::unlink(a.c_str());
    ::unlink(b.c_str());
    state.ResumeTiming();
  }
  // The library divides this total by the measured time, so it has to cover all rounds: iterations
  // times the bytes of both files.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (bytes8.size() + bytes16.size())));
  Label(state);
}

// Truncating the game's two files and writing them again, as a save without
// temporaries does: the old contents are dropped here too.
void BM_Save_Floor_Overwrite(benchmark::State& state) {
  TBenchGame game(ShapeOf(state));
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, game.Dir(), "ENG", nullptr);
  const std::string bytes8 = BuildLanguageFile(*table, false), bytes16 = BuildLanguageFile(*table, true);
  for (auto _ : state) {
    for (const auto& [name, bytes] : {std::pair{"text.ENG", &bytes8}, std::pair{"unicodeText.ENG", &bytes16}}) {
      // There is no O_CREAT because TBenchGame has already written both files. Each round leaves
      // them in place for the next one, so nothing has to be cleaned up outside the timing.
      const int fd = ::open(game.TextFile(name).c_str(), O_RDWR | O_TRUNC);
      if (::write(fd, bytes->data(), bytes->size()) != static_cast<ssize_t>(bytes->size())) std::abort();
      ::fsync(fd);
      ::close(fd);
    }
  }
  Label(state);
}

void BM_Save_SaveLanguage(benchmark::State& state) {
  TBenchGame game(ShapeOf(state));
  auto table = std::make_unique<TTextTable>();
  LoadLanguage(*table, game.Dir(), "ENG", nullptr);
  SortByKey(*table);  // file order must be found from a shuffled display order
  for (auto _ : state) {
    SaveLanguage(*table, game.Dir(), "ENG");
  }
  // The sizes come from building both files once more after the loop, where it costs no measured
  // time.
  state.SetBytesProcessed(static_cast<std::int64_t>(
      state.iterations() * (BuildLanguageFile(*table, false).size() + BuildLanguageFile(*table, true).size())));
  Label(state);
}

// Sorting needs the unsorted table back before every round; that copy is not timed.
template <class Sort>
void SortRounds(benchmark::State& state, Sort sort) {
  auto original = std::make_unique<TTextTable>();
  // Generated once; the rounds copy from it, so they all sort the same order of entries.
  GenerateLoaded(ShapeOf(state), *original);
  auto table = std::make_unique<TTextTable>();
  for (auto _ : state) {
    state.PauseTiming();
    *table = *original;
    state.ResumeTiming();
    sort(*table);
    benchmark::DoNotOptimize(table->Texts[0].Key.data());
  }
  Label(state);
}

void BM_Sort_Floor_StableSort(benchmark::State& state) {
  SortRounds(state, [](TTextTable& t) {
    // Only the first TextCount slots hold entries, so the sorted range ends there and not at the
    // end of the array.
    std::stable_sort(t.Texts.begin(), t.Texts.begin() + t.TextCount,
                     [](const TText& a, const TText& b) { return KeyLess(a.Key, b.Key); });
  });
}

void BM_Sort_SortByKey(benchmark::State& state) { SortRounds(state, [](TTextTable& t) { SortByKey(t); }); }

// After round i the slots 0 to i are in order: with 1, 3, 2 the last round swaps 2 and 3. It makes
// n(n+1)/2 comparisons, 8,390,656 for 4096 entries. Equal keys may change places, unlike in a
// stable sort: B1, B2, A becomes A, B2, B1.
void BM_Sort_DoubleLoop(benchmark::State& state) {
  SortRounds(state, [](TTextTable& t) {
    for (int i = 0; i < t.TextCount; ++i)
      for (int j = 0; j <= i; ++j)
        if (KeyLess(t.Texts[i].Key, t.Texts[j].Key)) std::swap(t.Texts[i], t.Texts[j]);
  });
}

// A term that occurs nowhere, so every text is scanned to its end.
const char kMissing[] = "Verfolgungsjagd";

// The term begins with the ten letters of the generated word "Verfolgung ", which then goes on
// with a space, so the scan meets near matches. The size less one, 15, leaves out the literal's
// closing NUL.
void BM_Search_Floor_memmem(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < table->TextCount; ++i)
      hits += memmem(table->Texts[i].Text.data(), table->Texts[i].Text.size(), kMissing, sizeof kMissing - 1) != nullptr;
    benchmark::DoNotOptimize(hits);
  }
  Label(state);
}

void BM_Search_FindInTexts(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  // No hit can end the call early, so it has the whole table to get through, like the memmem loop.
  for (auto _ : state) benchmark::DoNotOptimize(FindInTexts(*table, -1, kMissing, false));
  Label(state);
}

void BM_Search_Floor_FoldedSearch(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  const std::string_view term(kMissing);
  auto eq = [](char a, char b) {
    // Folds a to z only: 'a', 97, becomes 65, while a byte such as 0xFC stays as it is.
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return up(a) == up(b);
  };
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < table->TextCount; ++i) {
      const std::string_view t = table->Texts[i].Text;
      hits += std::search(t.begin(), t.end(), std::boyer_moore_horspool_searcher(term.begin(), term.end(),
                                                                                 std::hash<char>(), eq)) != t.end();
    }
    benchmark::DoNotOptimize(hits);
  }
  Label(state);
}

// The case-ignoring search with a long term and with short ones (2 and 3
// letters), which Horspool's search shifts least; none occurs. Those that
// begin with the commonest letter ("e") make a plain scan compare most.
const char* const kIgnoreCaseTerms[] = {kMissing, "xq", "xqz", "eq", "eqz", "eqzxj", "eqzxjwvk"};

// The second argument is an unchecked index into the terms; the registrations below must keep it
// between 0 and 6.
std::string_view TermOf(const benchmark::State& state) { return kIgnoreCaseTerms[state.range(1)]; }

void LabelWithTerm(benchmark::State& state) {
  state.SetLabel(std::string(state.range(0) == 0 ? "worst case" : "typical") + ", \"" + std::string(TermOf(state)) +
                 "\"");
}

void BM_Search_FindInTexts_IgnoreCase(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  // Copied into a string before the loop, so that making it is not timed.
  const std::string term(TermOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(FindInTexts(*table, -1, term, true));
  LabelWithTerm(state);
}

// The candidates the case-ignoring search was chosen from, on the same terms.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The standard searcher with a folding hash: it keeps its shifts in a hash map.
void BM_Search_Candidate_HashedHorspool(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  const std::string_view term = TermOf(state);
  const auto eq = [](char a, char b) { return Upper(a) == Upper(b); };
  // Bytes that compare equal must also hash equal, or the searcher would miss the shift stored for
  // the other case: 'e' and 'E' both give 69.
  const auto hash = [](char c) { return static_cast<std::size_t>(static_cast<unsigned char>(Upper(c))); };
  // Built once for all texts and outside the timing. It keeps iterators into the term, which stay
  // valid because the term views a string literal.
  const std::boyer_moore_horspool_searcher searcher(term.begin(), term.end(), hash, eq);
  for (auto _ : state) {
    int hit = -1;
    // Stops at the first text with a hit; as no term occurs, hit stays -1 and all texts are
    // searched.
    for (int i = 0; i < table->TextCount && hit < 0; ++i) {
      const std::string& t = table->Texts[i].Text;
      if (std::search(t.begin(), t.end(), searcher) != t.end()) hit = i;
    }
    benchmark::DoNotOptimize(hit);
  }
  LabelWithTerm(state);
}

// Every position compared, each byte folded by a lookup in a table of all 256.
void BM_Search_Candidate_PlainScan(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  const std::string_view term = TermOf(state);
  // Being static, the table is filled on the first call only, and the comparison below can use it
  // without a capture.
  static const auto fold = [] {
    std::array<unsigned char, 256> f{};
    for (int c = 0; c < 256; ++c) f[c] = static_cast<unsigned char>(Upper(static_cast<char>(c)));
    return f;
  }();
  const auto eq = [](char a, char b) { return fold[static_cast<unsigned char>(a)] == fold[static_cast<unsigned char>(b)]; };
  for (auto _ : state) {
    int hit = -1;
    for (int i = 0; i < table->TextCount && hit < 0; ++i) {
      const std::string& t = table->Texts[i].Text;
      if (std::search(t.begin(), t.end(), term.begin(), term.end(), eq) != t.end()) hit = i;
    }
    benchmark::DoNotOptimize(hit);
  }
  LabelWithTerm(state);
}

// The first 19 bytes are one of the generator's own prefixes, so keys that start with it are told
// apart only in their random letters.
const char kNoKey[] = "MENU_OPTIONS_AUDIO_ZZZZ";

void BM_Prefix_Floor_Scan(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  const std::size_t n = sizeof kNoKey - 1;
  for (auto _ : state) {
    int hit = -1;
    for (int i = 0; i < table->TextCount && hit < 0; ++i) {
      const std::string_view k = table->Texts[i].Key;
      // The length is tested first so that memcmp never reads past a short key; keys under 23
      // bytes are skipped without a comparison.
      if (k.size() >= n && std::memcmp(k.data(), kNoKey, n) == 0) hit = i;
    }
    benchmark::DoNotOptimize(hit);
  }
  Label(state);
}

void BM_Prefix_FindKeyPrefix(benchmark::State& state) {
  auto table = std::make_unique<TTextTable>();
  GenerateLoaded(ShapeOf(state), *table);
  // The same letters as kNoKey but in lower case, whereas the floor compares bytes exactly and
  // spends nothing on folding.
  for (auto _ : state) benchmark::DoNotOptimize(FindKeyPrefix(*table, 0, "menu_options_audio_zzzz"));
  Label(state);
}

}  // namespace

// Continues the BENCHMARK expression it follows: one run for each of the two shapes, reported in
// microseconds.
#define SHAPES ->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Load_Floor) SHAPES;
BENCHMARK(BM_Load_LoadLanguage) SHAPES;
BENCHMARK(BM_Save_Floor) SHAPES;
BENCHMARK(BM_Save_Floor_Overwrite) SHAPES;
BENCHMARK(BM_Save_SaveLanguage) SHAPES;
BENCHMARK(BM_Sort_Floor_StableSort) SHAPES;
BENCHMARK(BM_Sort_SortByKey) SHAPES;
// Only the worst case, and with a fixed three rounds, because the quadratic loop is slow; the
// library would otherwise choose the count itself.
BENCHMARK(BM_Sort_DoubleLoop)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Search_Floor_memmem) SHAPES;
BENCHMARK(BM_Search_FindInTexts) SHAPES;
BENCHMARK(BM_Search_Floor_FoldedSearch) SHAPES;
// Pairs both shapes with all seven terms, 14 runs for each benchmark. A term added to
// kIgnoreCaseTerms is not measured until its index is added here.
#define SHAPES_AND_TERMS \
  ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Search_FindInTexts_IgnoreCase) SHAPES_AND_TERMS;
BENCHMARK(BM_Search_Candidate_HashedHorspool) SHAPES_AND_TERMS;
BENCHMARK(BM_Search_Candidate_PlainScan) SHAPES_AND_TERMS;
BENCHMARK(BM_Prefix_Floor_Scan) SHAPES;
BENCHMARK(BM_Prefix_FindKeyPrefix) SHAPES;
