// Game files that are no game files: a pipe in a language file's place is
// refused at once by every command that reads, a file beyond what its 32-bit
// offsets address is refused by its size before a byte of it is read, and
// running out of memory is said in German. Run under a memory limit of 1 GiB
// and a time limit, so that a hang or a read of the whole file fails the test
// instead of the machine.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> Keys = {"a", "b"};
const std::vector<std::string> Texts = {"eins", "zwei"};

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space: no limit can hold it.
constexpr bool MemoryLimited = false;
constexpr char LimitedStart[] = "exec timeout 20 \"$0\" \"$@\"";
#else
constexpr bool MemoryLimited = true;
constexpr char LimitedStart[] = "exec timeout 20 prlimit --as=1073741824 \"$0\" \"$@\"";
#endif
constexpr int TimedOut = 124;

TRun Limited(const TGameDir& game, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-c", LimitedStart, VORLIX_CLI, "--install-dir", game.Dir()};
  all.insert(all.end(), args.begin(), args.end());
  return Run("/bin/sh", all);
}

struct TReading {
  const char* name;
  std::vector<std::string> args;
  int status;  // check reports the file as a problem of the game
};

const std::vector<TReading> ReadingCommands = {
    {"export", {"export", "ENG"}, 1},
    {"stats", {"stats", "ENG"}, 1},
    {"check", {"check", "ENG"}, 3},
};

// What the command says: an error for export and stats, a problem line for check.
std::string Said(const TRun& r) { return r.Err + r.Out; }

TEST(CliGameFiles, EveryReadingCommandRefusesAPipeAtOnce) {
  for (const char* file : {"text.dbg", "text.ENG"}) {
    for (const TReading& c : ReadingCommands) {
      SCOPED_TRACE(std::string(c.name) + ", " + file);
      TGameDir game;
      game.WriteLanguage("ENG", Keys, Texts);
      const fs::path path = game.TextDir() / file;
      fs::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << std::strerror(errno);
      const TRun r = Limited(game, c.args);
      ASSERT_NE(r.Status, TimedOut) << "waited for a writer";
      EXPECT_EQ(r.Status, c.status) << Said(r);
      EXPECT_NE(Said(r).find("Keine gewöhnliche Datei"), std::string::npos) << Said(r);
      EXPECT_NE(Said(r).find(path.string()), std::string::npos) << Said(r);
    }
  }
}

// Sparse: the file takes no room on the disk, and reading it whole would take 3 GiB of memory.
TEST(CliGameFiles, AFileBeyondItsOffsetsIsRefusedByItsSize) {
  for (const char* file : {"text.dbg", "text.ENG"}) {
    for (const TReading& c : ReadingCommands) {
      SCOPED_TRACE(std::string(c.name) + ", " + file);
      TGameDir game;
      game.WriteLanguage("ENG", Keys, Texts);
      const fs::path path = game.TextDir() / file;
      fs::resize_file(path, std::uintmax_t{3} << 30);
      const TRun r = Limited(game, c.args);
      EXPECT_EQ(r.Status, c.status) << Said(r);
      EXPECT_NE(Said(r).find(path.string()), std::string::npos) << Said(r);
      EXPECT_NE(Said(r).find("Die Datei ist größer als 2 GiB"), std::string::npos) << Said(r);
      EXPECT_EQ(fs::file_size(path), std::uintmax_t{3} << 30);
    }
  }
}

// 1.5 GiB fit the offsets but not the memory limit: the command says so in German.
TEST(CliGameFiles, OutOfMemoryIsSaidInGerman) {
  if (!MemoryLimited) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Texts);
  fs::resize_file(game.TextDir() / "text.ENG", std::uintmax_t{3} << 29);
  const TRun r = Limited(game, {"export", "ENG"});
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_EQ(r.Err, "vorlix-cli: Nicht genug Arbeitsspeicher; der Befehl wurde abgebrochen\n");
}

}  // namespace
