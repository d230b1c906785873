// Files vorlix-cli writes for the user (export -o, diff -o): never half
// written, the earlier file kept whole on any failure, and a workbook's
// limits checked before the file exists.

#include "exchange/output.h"
#include "workbook/workbook.h"
#include "files/errors.h"
#include "tests/support/failingfiles.h"
#include "tests/support/runcli.h"
#include "tests/support/smalldisk.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vorlix;
using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Three pieces of 1 MiB and a tail, so that the layer sees several writes.
void WriteLarge(std::ostream& to) {
  const std::string piece(1 << 20, 'n');
  for (int k = 0; k < 3; ++k) to << piece;
  to << "Ende";
}

TEST(OutputFile, AFailureAtAnyOperationKeepsTheEarlierFileWhole) {
  TScratchDir dir;
  const auto out = dir.Path() / "ger.csv";
  TFailingFiles counter(SystemFiles(), 0);
  formats::WriteOutputFile(out.string(), WriteLarge, counter);
  ASSERT_GE(counter.Operations(), 5);
  for (const auto& [kind, german] : InjectedFailures()) {
    for (int n = 1; n <= counter.Operations(); ++n) {
      SCOPED_TRACE(std::string(german) + ", failing operation " + std::to_string(n) + ": " + counter.Log[n - 1]);
      WriteFileBytes(out, "früher");
      TFailingFiles failing(SystemFiles(), n, kind);
      try {
        formats::WriteOutputFile(out.string(), WriteLarge, failing);
        // Only a failing folder flush after the rename leaves it written.
        EXPECT_EQ(counter.Log[n - 1].rfind("syncfolder ", 0), 0u);
        EXPECT_EQ(std::filesystem::file_size(out), 3u * (1 << 20) + 4);
      } catch (const EFileError& e) {
        EXPECT_EQ(ErrorText(e.Facts()), german);
        EXPECT_EQ(ReadFileBytes(out), "früher");
      }
      EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"ger.csv"});
    }
  }
}

#ifndef _WIN32

// The bug report's case: export onto a full disk destroyed the translator's
// earlier file and left a partial one.
TEST(OutputFile, ExportAndDiffOnAFullDiskKeepTheEarlierFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  TScratchDir scratch;
  const auto disk = scratch.Path() / "disk";
  TSmallDisk small(disk);
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << small.Error();
  TGameDir game, other;
  game.WriteLanguage("GER", {"a", "b"}, {std::string(20000, 'x'), "zwei"});
  other.WriteLanguage("GER", {"a", "b"}, {"eins", "zwei"});
  const auto out = disk / "ger.csv";
  WriteFileBytes(out, "index,key,text\r\n0,a,früher\r\n");
  ASSERT_TRUE(FillUp(disk / "filler"));
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"export", "GER", "-o", out.string()},
        std::vector<std::string>{"diff", "GER", "--against", other.Dir(), "-o", out.string()}}) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    args.insert(args.end(), command.begin(), command.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("Zu wenig Speicherplatz"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadFileBytes(out), "index,key,text\r\n0,a,früher\r\n");
    EXPECT_EQ(NamesIn(disk), (std::vector<std::string>{"filler", "ger.csv"}));
  }
}

// A device named as the output is written, not replaced by a file.
TEST(OutputFile, ADeviceIsWrittenAsItIs) {
  TGameDir game;
  game.WriteLanguage("GER", {"a"}, {"eins"});
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "-o", "/dev/null"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

#endif

// A cell holds at most 32,767 characters: a longer text is refused with its
// key before the workbook exists, instead of a partial workbook that imports
// the text cut.
TEST(OutputFile, AWorkbookWithATextLongerThanACellHoldsIsRefusedBeforeItExists) {
  TGameDir game;
  // 32,767 characters fit; the control picture of a TAB counts as one character.
  const std::string fits = std::string(32766, 'x') + "\t";
  game.WriteLanguage("GER", {"kurz", "LANG_TEXT", "passt"}, {"eins", std::string(32768, 'y'), fits});
  TScratchDir dir;
  const auto out = dir.Path() / "ger.xlsx";
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier workbook" : "new");
    if (earlier) WriteFileBytes(out, "früher");
    const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "-o", out.string()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("Der Text von \"LANG_TEXT\" ist zu lang für eine Zelle einer Arbeitsmappe: 32768 Zeichen, "
                         "höchstens 32767"),
              std::string::npos)
        << r.Err;
    EXPECT_EQ(r.Err.rfind(out.string() + ": ", 0), 0u) << r.Err;
    if (earlier)
      EXPECT_EQ(ReadFileBytes(out), "früher");
    else
      EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(NamesIn(dir.Path()).size(), earlier ? 1u : 0u);
  }
  // Without the long text it is written, the text that just fits included.
  game.WriteLanguage("GER", {"kurz", "passt"}, {"eins", fits});
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "-o", out.string()});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"ger.xlsx"});
}

}  // namespace
