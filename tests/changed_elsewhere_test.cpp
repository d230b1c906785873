// A language's files changed by another program after they were read: the
// stamp notices (by their contents: a file only touched is unchanged), and
// vorlix-cli import refuses to write over them, also when the change comes
// after the new files are written, just before they replace the old.

#include "text/filestamp.h"
#include "install/installation.h"
#include "files/errors.h"
#include "text/reader.h"
#include "text/writer.h"
#include "tests/support/failingfiles.h"
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vorlix;
using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

// Messages name paths with the platform's one separator.
#ifdef _WIN32
const std::string InText = "\\Text\\";
#else
const std::string InText = "/Text/";
#endif

const std::vector<std::string> Keys = {"K0", "K1"};
const std::vector<std::string> Texts = {"null", "eins"};

struct TChange {
  const char* Name;
  const char* File;
  const char* How;  // longer, bytes (same size and time), time, removed, created
};

class StampTest : public testing::TestWithParam<TChange> {};

void Change(const TGameDir& game, const std::string& file, const std::string& how) {
  const fs::path path = game.TextDir() / file;
  if (how == "created") {
    game.Write(file, OffsetTableFile(Texts, true));
    return;
  }
  const auto time = fs::last_write_time(path);
  if (how == "removed") {
    fs::remove(path);
  } else if (how == "time") {
    fs::last_write_time(path, time + std::chrono::seconds(2));
  } else {
    std::string bytes = game.Read(file);
    if (how == "longer") bytes += 'x';
    else bytes.back() = '\x01';
    game.Write(file, bytes);
    fs::last_write_time(path, time);
  }
}

#ifndef _WIN32
// Runs the import of a CSV that arrives on a pipe. `meanwhile` runs once the
// import has read the game's files and opened the pipe, before any input.
TRun ImportThroughPipe(const TGameDir& game, const std::string& csv, const std::function<void()>& meanwhile,
                       const std::vector<std::string>& more = {}) {
  TScratchDir io;
  const std::string pipe = io.Str() + "/in.csv";
  if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  std::vector<std::string> args = {"--install-dir", game.Dir(), "import", "ENG", pipe};
  args.insert(args.end(), more.begin(), more.end());
  auto run = std::async(std::launch::async, [&] { return Run(VORLIX_CLI, args); });
  // Without a reader the pipe does not open; an import that ended early never reads.
  int fd = -1;
  while ((fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
    if (run.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) return run.get();
  fcntl(fd, F_SETFL, 0);
  meanwhile();
  const bool written = write(fd, csv.data(), csv.size()) == static_cast<ssize_t>(csv.size());
  close(fd);
  TRun r = run.get();
  if (!written) r.Err += "(input not written)";
  return r;
}

#endif

}  // namespace

TEST_P(StampTest, NamesTheChangedFileOnly) {
  const TChange& c = GetParam();
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Texts);
  if (std::string(c.How) == "created") fs::remove(game.TextDir() / c.File);
  const TLanguageStamp stamp = StampLanguage(game.Dir(), "ENG");
  EXPECT_TRUE(ChangedSince(stamp).empty());
  Change(game, c.File, c.How);
  EXPECT_EQ(ChangedSince(stamp), std::vector<std::string>{game.Dir() + InText + c.File});
}

// Same bytes under a new time (a backup tool, `touch`): no change.
TEST(Stamp, TouchedFilesAreUnchanged) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Texts);
  const TLanguageStamp stamp = StampLanguage(game.Dir(), "ENG");
  Change(game, "text.ENG", "time");
  Change(game, "unicodeText.ENG", "time");
  EXPECT_TRUE(ChangedSince(stamp).empty());
}

// The check handed to the save runs after the new files are written and
// before the first is renamed: a change made up to then is caught, and
// refusing leaves the other program's files and no temporary.
TEST(Stamp, SaveComparesJustBeforeReplacing) {
  for (const std::string file : {"text.ENG", "unicodeText.ENG"}) {
    SCOPED_TRACE(file);
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Texts);
    const TLanguageStamp stamp = StampLanguage(game.Dir(), "ENG");
    TTextTable table;
    table.TextCount = 2;
    for (int i = 0; i < 2; ++i) {
      table.Texts[i].Key = Keys[i];
      table.Texts[i].Text = "meine " + Texts[i];
      table.Texts[i].OrigIndex = i;
    }
    const bool wide = file == "unicodeText.ENG";
    const std::string theirs = OffsetTableFile({"null", "ihre eins"}, wide);
    int staged = 0;
    const auto before = [&] {
      staged = static_cast<int>(game.Names().size()) - 3;  // the temporaries beside the game's files
      game.Write(file, theirs);
      RefuseIfChanged(stamp);
    };
    EXPECT_THROW(SaveLanguage(table, game.Dir(), "ENG", SystemFiles(), before), EChangedElsewhere);
    EXPECT_EQ(staged, 2);
    EXPECT_EQ(game.Read(file), theirs);
    EXPECT_EQ(game.Read(wide ? "text.ENG" : "unicodeText.ENG"), OffsetTableFile(Texts, !wide));
    EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StampTest,
    testing::Values(TChange{"TextLonger", "text.ENG", "longer"}, TChange{"TextSameSizeAndTime", "text.ENG", "bytes"},
                    TChange{"TextRemoved", "text.ENG", "removed"},
                    TChange{"WideLonger", "unicodeText.ENG", "longer"},
                    TChange{"WideSameSizeAndTime", "unicodeText.ENG", "bytes"},
                    TChange{"WideRemoved", "unicodeText.ENG", "removed"},
                    TChange{"WideCreated", "unicodeText.ENG", "created"}),
    [](const testing::TestParamInfo<TChange>& info) { return std::string(info.param.Name); });

// Named pipes are a POSIX means of holding the import between reading and writing.
#ifndef _WIN32
// The import reads the game's files, then waits for its input on a pipe;
// meanwhile another program rewrites a language file. The import must
// refuse and leave what the other program wrote.
TEST(CliImportGuard, RefusesWhenTheGameFilesChangedWhileItRan) {
  for (const auto& [file, more] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"text.ENG", {}}, {"unicodeText.ENG", {}}, {"text.ENG", {"--dry-run"}}, {"unicodeText.ENG", {"--dry-run"}}}) {
    SCOPED_TRACE(file + (more.empty() ? "" : " --dry-run"));
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Texts);
    const bool text = file == "text.ENG";
    const std::vector<std::string> theirs = {"null", "ihre eins"};
    const TRun r = ImportThroughPipe(game, "index,text\r\n0,meine null\r\n",
                                     [&] { game.Write(file, OffsetTableFile(theirs, !text)); }, more);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(game.Dir() + InText + file), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("von einem anderen Programm ge\xC3\xA4ndert"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(text ? theirs : Texts));
    EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile(text ? Texts : theirs, true));
    EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
  }
}

// Unchanged, input from a pipe imports as ever.
TEST(CliImportGuard, ImportsFromAPipeWhenNothingChanged) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Texts);
  const TRun r = ImportThroughPipe(game, "index,text\r\n0,meine null\r\n", [] {});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile({"meine null", "eins"}));
  EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile({"meine null", "eins"}, true));
}
#endif

namespace {

// A save killed between its two renames leaves a journal; the next import
// settles it before it stamps the files, so that settling does not count as
// another program's change, and goes through the first time.
TEST(ChangedElsewhere, ImportAfterAKilledSaveSettlesItAndGoesThrough) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, Texts);
  TFailingFiles counter(SystemFiles(), 0);
  {
    TTextTable t;
    LoadLanguage(t, game.Dir(), "GER", nullptr);
    SaveLanguage(t, game.Dir(), "GER", counter);
  }
  int secondRename = 0;
  for (int k = 0, renames = 0; k < counter.Operations(); ++k)
    if (counter.Log[k].rfind("rename ", 0) == 0 && counter.Log[k].ends_with("unicodeText.GER") && ++renames == 1)
      secondRename = k + 1;
  ASSERT_GT(secondRename, 0);
  TTextTable t;
  LoadLanguage(t, game.Dir(), "GER", nullptr);
  t.Texts[0].Text = "halb";
  TFailingFiles killed(SystemFiles(), secondRename);
  killed.StopAtFailure();
  EXPECT_THROW(SaveLanguage(t, game.Dir(), "GER", killed), EFileError);
  ASSERT_TRUE(game.Has("~vorlix-text.GER.journal"));

  TScratchDir dir;
  WriteFileBytes(dir.Path() / "p.csv", "index,text\r\n1,zwei\r\n");
  const auto r = vorlix::test::Run(VORLIX_CLI, {"--install-dir", game.Dir(), "import", "GER", (dir.Path() / "p.csv").string()});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(game.Read("text.GER"), OffsetTableFile({"null", "zwei"}));
  EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile({"null", "zwei"}, true));
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.GER", "text.dbg", "unicodeText.GER"}));
}

}  // namespace
