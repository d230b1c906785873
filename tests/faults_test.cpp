// Failures injected into loading, and a save on a file system that is
// really full: the game's files stay byte for byte as they were, no
// temporary is left in the Text folder, and the error has its German text.

#include "files/errors.h"
#include "text/reader.h"
#include "tests/support/failingfiles.h"
#include "tests/support/smalldisk.h"
#include "tests/support/textfiles.h"
#include "text/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace vorlix;
using namespace vorlix::test;

namespace {

// Keys and Texts run in parallel: entry 1 is MENU_END with "Ende", the one the save test later
// makes too long for the disk.
const std::vector<std::string> Keys = {"MENU_START", "MENU_END", "CAR_1"};
const std::vector<std::string> Texts = {"Start", "Ende", "Porsche"};

TEST(LoadLanguage, FailureAtAnyOperationEndsTheLoadAndChangesNoFile) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Texts);

  // The loop below numbers operations from 1, so 0 makes none of them fail. This clean load only
  // counts how many operations a load performs.
  TFailingFiles counter(SystemFiles(), 0);
  {
    TTextTable table;
    LoadLanguage(table, game.Dir(), "ENG", nullptr, counter);
  }
  // A hard stop, because with a count of 0 the loop below would run no pass and the test would
  // still succeed.
  ASSERT_GE(counter.Operations(), 6) << "open, read and close of two files";

  int injected = 0;
  for (const auto& [kind, german] : InjectedFailures()) {
    for (int n = 1; n <= counter.Operations(); ++n) {
      SCOPED_TRACE(std::string(german) + ", failing operation " + std::to_string(n));
      // The wrapper and the table are new in each pass, so neither the operation count nor a
      // half-loaded table carries over.
      TFailingFiles failing(SystemFiles(), n, kind);
      TTextTable table;
      try {
        LoadLanguage(table, game.Dir(), "ENG", nullptr, failing);
        // ADD_FAILURE records the miss and goes on. FAIL would leave the test and hide the
        // remaining operations.
        ADD_FAILURE() << "the failure was swallowed";
      } catch (const EFileError& e) {
        EXPECT_EQ(e.Kind(), kind);
        EXPECT_EQ(ErrorText(e.Facts()), german);
      }
      ++injected;
      // Shows that the planned operation was really reached and the error did not come from
      // elsewhere.
      EXPECT_TRUE(failing.Failed());
    }
  }
  RecordProperty("faults_injected", injected);
}

#ifndef _WIN32  // a full disk is made with a Linux mount

TEST(SaveLanguage, FullFileSystemIsReportedAndLosesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  // Declared before the mounted disk and therefore destroyed after it, since the mount point lies
  // inside this folder.
  TScratchDir scratch;
  const auto disk = scratch.Path() / "disk";
  TSmallDisk small(disk);
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << small.Error();

  const auto text = disk / "Game" / "Text";
  std::filesystem::create_directories(text);
  WriteFileBytes(text / "text.dbg", OffsetTableFile(Keys));
  WriteFileBytes(text / "text.ENG", OffsetTableFile(Texts));
  WriteFileBytes(text / "unicodeText.ENG", OffsetTableFile(Texts, true));
  const std::string game = (disk / "Game").string();
  TTextTable table;
  LoadLanguage(table, game, "ENG", nullptr);
  // The longer text makes the new files need more room than the old ones. It is set in memory
  // only, after the load and before the disk is filled.
  table.Texts[1].Text = std::string(20000, 'x');
  ASSERT_TRUE(FillUp(disk / "filler"));

  try {
    SaveLanguage(table, game, "ENG");
    FAIL() << "saving onto a full disk succeeded";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Kind(), TErrorKind::DiskFull) << e.what();
    EXPECT_EQ(ErrorText(e.Facts()), "Zu wenig Speicherplatz");
  }
  EXPECT_EQ(ReadFileBytes(text / "text.ENG"), OffsetTableFile(Texts));
  EXPECT_EQ(ReadFileBytes(text / "unicodeText.ENG"), OffsetTableFile(Texts, true));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(text)) names.push_back(e.path().filename().string());
  // Directory order is unspecified. Sorting by bytes puts "text.ENG" before "text.dbg", as
  // capitals come first; a leftover temporary would show up as a fourth name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));

  // With room again the same save goes through.
  std::filesystem::remove(disk / "filler");
  // Uses the same table object, so the failed save must have left the edited text in it.
  SaveLanguage(table, game, "ENG");
  TTextTable again;
  LoadLanguage(again, game, "ENG", nullptr);
  EXPECT_EQ(again.Texts[1].Text, table.Texts[1].Text);
}

#endif

}  // namespace
