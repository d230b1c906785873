// A save killed at any step of its file operations: the next load or save
// of the language finds the pair whole (both old or both new) and nothing
// of the save left behind. And what else the save must never replace or remove.

#include "text/errors.h"
#include "text/reader.h"
#include "text/transaction.h"
#include "text/writer.h"
#include "tests/support/failingfiles.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace vorlix;
using namespace vorlix::test;

namespace {

std::unique_ptr<TTextTable> Loaded(const TGameDir& game, const std::string& code = "ENG") { return game.Load(code); }

const std::vector<std::string> Keys = {"a", "b"};
const std::vector<std::string> Old = {"alt", "zwei"}, New = {"neu", "zwei"};

// The game after a kill and the next step ("load" or "save" of the same
// language, or a save of another language first): the pair is whole, and
// only the game's own files remain.
void ExpectWhole(const TGameDir& game, bool maybeNew) {
  const std::string t8 = game.Read("text.ENG"), t16 = game.Read("unicodeText.ENG");
  const bool isOld = t8 == OffsetTableFile(Old) && t16 == OffsetTableFile(Old, true);
  const bool isNew = t8 == OffsetTableFile(New) && t16 == OffsetTableFile(New, true);
  EXPECT_TRUE(isOld || (maybeNew && isNew)) << "a mixed or damaged pair";
}

struct TKillCase {
  const char* name;
  bool linkable;     // the file system gives second names; else old files are copied
  const char* next;  // what runs after the kill
};

class SaveKilled : public ::testing::TestWithParam<TKillCase> {};

TEST_P(SaveKilled, AtEveryStepTheNextLoadOrSaveFindsTheLanguageWhole) {
  const TKillCase& c = GetParam();
  TFailingFiles counter(SystemFiles(), 0);
  counter.SetLinkable(c.linkable);
  {
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Old);
    auto t = Loaded(game);
    SaveLanguage(*t, game.Dir(), "ENG", counter);
  }
  ASSERT_GE(counter.Operations(), 10);
  for (int n = 1; n <= counter.Operations(); ++n) {
    SCOPED_TRACE("killed at operation " + std::to_string(n) + ": " + counter.Log[n - 1]);
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Old);
    game.Write("text.GER", OffsetTableFile({"x", "y"}));
    game.Write("unicodeText.GER", OffsetTableFile({"x", "y"}, true));
    auto t = Loaded(game);
    t->Texts[0].Text = "neu";
    TFailingFiles killed(SystemFiles(), n);
    killed.SetLinkable(c.linkable);
    killed.StopAtFailure();
    try {
      SaveLanguage(*t, game.Dir(), "ENG", killed);
      // Killed only while tidying up after the last rename: the save stands.
      EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(New));
    } catch (const EFileError&) {
    }

    const std::string next = c.next;
    if (next == "other") {
      // Another language's save cleans stale temporaries first: it must spare
      // those the killed save still needs.
      auto ger = Loaded(game, "GER");
      ger->Texts[0].Text = "z";
      SaveLanguage(*ger, game.Dir(), "GER");
    }
    if (next == "save") {
      auto again = Loaded(game);
      EXPECT_EQ(again->Texts[0].Text == "neu" ? New : Old,
                (std::vector<std::string>{again->Texts[0].Text, again->Texts[1].Text}));
      ExpectWhole(game, true);
      SaveLanguage(*again, game.Dir(), "ENG");
    } else {
      auto after = Loaded(game);
      // What was loaded is what the pair holds.
      EXPECT_EQ(game.Read("text.ENG"),
                OffsetTableFile({after->Texts[0].Text, after->Texts[1].Text}));
    }
    ExpectWhole(game, true);
    EXPECT_FALSE(game.Has("~vorlix-text.ENG.journal"));
    // Temporaries written before the journal are stale ones, which the next save removes.
    SaveLanguage(*Loaded(game), game.Dir(), "ENG");
    ExpectWhole(game, true);
    EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.GER", "text.dbg", "unicodeText.ENG",
                                                      "unicodeText.GER"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Journal, SaveKilled,
                         ::testing::Values(TKillCase{"LoadAfter", true, "load"},
                                           TKillCase{"SaveAfter", true, "save"},
                                           TKillCase{"OtherLanguageSavedFirst", true, "other"},
                                           TKillCase{"WithoutLinksLoadAfter", false, "load"},
                                           TKillCase{"WithoutLinksOtherLanguageSavedFirst", false, "other"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The kill the bug report describes: the language file is new, the wide file
// old, the old language file only under its second name; the next save of
// another language used to remove that and leave GER mixed for good.
TEST(Journal, KillBetweenTheRenamesIsRolledBackEvenAfterAnotherLanguagesSave) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  game.Write("text.GER", OffsetTableFile({"x", "y"}));
  game.Write("unicodeText.GER", OffsetTableFile({"x", "y"}, true));
  TFailingFiles counter(SystemFiles(), 0);
  {
    auto t = Loaded(game);
    SaveLanguage(*t, game.Dir(), "ENG", counter);
  }
  int secondRename = 0, renames = 0;
  for (int k = 0; k < counter.Operations(); ++k)
    if (counter.Log[k].rfind("rename ", 0) == 0 && counter.Log[k].find(".tmp ") != std::string::npos &&
        counter.Log[k].ends_with("ENG") && ++renames == 2)
      secondRename = k + 1;
  ASSERT_GT(secondRename, 0);
  auto t = Loaded(game);
  t->Texts[0].Text = "neu";
  TFailingFiles killed(SystemFiles(), secondRename);
  killed.StopAtFailure();
  EXPECT_THROW(SaveLanguage(*t, game.Dir(), "ENG", killed), EFileError);
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(New)) << "the kill came after the first rename";
  EXPECT_TRUE(game.Has("~vorlix-text.ENG.journal"));

  auto ger = Loaded(game, "GER");
  SaveLanguage(*ger, game.Dir(), "GER");
  Loaded(game);
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(Old));
  EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile(Old, true));
  EXPECT_FALSE(game.Has("~vorlix-text.ENG.journal"));
}

// A journal belongs to its Text folder, whatever path leads there: the
// command after the kill names the game folder another way than the killed
// save did, and must still put the old pair back, never remove the journal
// unread (the old file's second name would then go with the next save).
TEST(Journal, KillBetweenTheRenamesIsRolledBackWhateverPathNamesTheFolder) {
  struct TSpelling {
    const char* name;
    std::function<std::string(const TGameDir&)> dir;  // the folder as the next command names it
  };
  const std::vector<TSpelling> spellings = {
      {"relative", [](const TGameDir& g) { return std::filesystem::path(g.Dir()).filename().string(); }},
      {"dot and relative",
       [](const TGameDir& g) { return (std::filesystem::path(".") / std::filesystem::path(g.Dir()).filename()).string(); }},
      {"trailing separator", [](const TGameDir& g) { return (std::filesystem::path(g.Dir()) / "").string(); }},
      {"through its parent", [](const TGameDir& g) {
         return (std::filesystem::path(g.Dir()) / "Text" / ".." ).string();
       }},
#ifndef _WIN32
      {"through a linked folder", [](const TGameDir& g) {
         const auto link = std::filesystem::path(g.Dir()).string() + "-link";
         std::filesystem::create_directory_symlink(g.Dir(), link);
         return link;
       }},
#endif
  };
  const auto cwd = std::filesystem::current_path();
  for (const TSpelling& spelling : spellings) {
    SCOPED_TRACE(spelling.name);
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Old);
    ASSERT_TRUE(SaveKilledBetweenTheRenames(game.Dir(), "ENG", New));
    ASSERT_TRUE(game.Has("~vorlix-text.ENG.journal"));
    std::filesystem::current_path(std::filesystem::path(game.Dir()).parent_path());
    const std::string dir = spelling.dir(game);
    auto after = std::make_unique<TTextTable>();
    EXPECT_NO_THROW(LoadLanguage(*after, dir, "ENG", nullptr, SystemFilesForReading()));
    std::filesystem::current_path(cwd);
    std::filesystem::remove(game.Dir() + "-link");
    EXPECT_EQ(after->Texts[0].Text, "alt");
    ExpectWhole(game, false);
    EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
  }
}

// An earlier version recorded each target by the path it was given; such a
// journal is settled too, also when the folder is named otherwise now.
TEST(Journal, AJournalThatRecordsPathsIsSettledToo) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  ASSERT_TRUE(SaveKilledBetweenTheRenames(game.Dir(), "ENG", New));
  std::string journal = game.Read("~vorlix-text.ENG.journal");
  for (const char* name : {"text.ENG", "unicodeText.ENG"}) {
    const std::string bare = std::string("\t") + name + "\t";
    const auto at = journal.find(bare);
    ASSERT_NE(at, std::string::npos) << journal;
    journal.replace(at, bare.size(), "\t" + (game.TextDir() / name).string() + "\t");
  }
  game.Write("~vorlix-text.ENG.journal", journal);
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(game.TextDir());
  auto after = std::make_unique<TTextTable>();
  EXPECT_NO_THROW(LoadLanguage(*after, "..", "ENG", nullptr, SystemFilesForReading()));
  std::filesystem::current_path(cwd);
  EXPECT_EQ(after->Texts[0].Text, "alt");
  ExpectWhole(game, false);
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

// A damaged journal was never written whole by us and is removed; a whole one
// that names other files is kept, unsettled. Neither changes a file.
TEST(Journal, AForeignOrDamagedJournalChangesNothing) {
  struct TCase {
    std::string journal;
    bool kept;
  };
  for (const TCase& c :
       {TCase{"vorlix-journal 1\n1\t/etc/passwd\t~vorlix-1-0.tmp\t\nend\n", true},  // not these targets
        TCase{"vorlix-journal 1\n1\ttext.dbg\t~vorlix-1-0.tmp\t\n0\ttext.ENG\t~vorlix-1-0.tmp\t\nend\n", true},
        TCase{"vorlix-journal 1\n1\tx\t../../x\t\nend\n", false},  // not our names
        TCase{"vorlix-journal 1\n", false},                          // cut short
        TCase{std::string(100000, 'x'), false}}) {
    SCOPED_TRACE(c.journal.substr(0, 60));
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Old);
    game.Write("~vorlix-1-0.tmp", "fremd");
    game.Write("~vorlix-text.ENG.journal", c.journal);
    auto t = Loaded(game);
    EXPECT_EQ(t->Texts[0].Text, "alt");
    std::vector<std::string> names{"text.ENG", "text.dbg", "unicodeText.ENG", "~vorlix-1-0.tmp"};
    if (c.kept) names.push_back("~vorlix-text.ENG.journal");
    EXPECT_EQ(game.Names(), names);
    ExpectWhole(game, false);
  }
}

TEST(Journal, TheChangedElsewhereCheckRunsWhenBothFilesAreStagedAndMayStopTheSave) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  auto t = Loaded(game);
  t->Texts[0].Text = "neu";
  TFailingFiles counter(SystemFiles(), 0);
  int closedBefore = -1;
  const auto check = [&] {
    closedBefore = 0;
    for (const auto& entry : counter.Log)
      closedBefore += entry.rfind("close ", 0) == 0 && entry.find("~vorlix-") != std::string::npos;
    for (const auto& entry : counter.Log) EXPECT_EQ(entry.rfind("rename ", 0), std::string::npos) << entry;
    throw std::runtime_error("geändert");
  };
  EXPECT_THROW(SaveLanguage(*t, game.Dir(), "ENG", counter, check), std::runtime_error);
  EXPECT_EQ(closedBefore, 2) << "both temporaries are complete when the check runs";
  ExpectWhole(game, false);
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

// 2 GiB and more cannot be addressed by the files' signed 32-bit offsets: the
// save refuses before it writes anything, naming the entry, instead of
// writing offsets that wrap.
TEST(SaveLanguage, FileBeyondItsOffsetsIsRefusedBeforeAnythingIsWritten) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b", "c"}, {"x", "y", "z"});
  const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
  auto t = Loaded(game);
  // The wide file doubles it: 12 + 2 * (2 + 2^30 + 1 + 2) bytes, past 2^31.
  t->Texts[1].Text.assign(std::size_t{1} << 30, 'x');
  TFailingFiles counter(SystemFiles(), 0);
  try {
    SaveLanguage(*t, game.Dir(), "ENG", counter);
    ADD_FAILURE() << "saved";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Kind(), TErrorKind::TooLarge);
    EXPECT_EQ(e.Facts().Entry, 1);
    EXPECT_EQ(ErrorText(e.Facts()).rfind("Eintrag 1 ist zu lang", 0), 0u) << ErrorText(e.Facts());
  }
  for (const auto& entry : counter.Log)
    EXPECT_EQ(entry.rfind("create ", 0), std::string::npos) << "written before refusing: " << entry;
  EXPECT_EQ(game.Read("text.ENG"), before8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
  // Just below the limit it is written (the table and the terminators counted).
  t->Texts[1].Text.clear();
  // The table (12 bytes), "x" and "z" with their terminators (4 bytes each) and the terminator of entry 1.
  const std::int64_t room = (MaxLanguageFileSize + 1 - 12 - 4 - 4 - 2) / 2;
  t->Texts[1].Text.assign(static_cast<std::size_t>(room) + 1, 'x');
  EXPECT_THROW(RefuseUnaddressable(*t), EFileError);
  t->Texts[1].Text.pop_back();
  EXPECT_NO_THROW(RefuseUnaddressable(*t));
}

#ifndef _WIN32

// A language file that is a device or a pipe is refused as the save starts;
// it must never be replaced by a regular file (as root, a link to /dev/null
// would have replaced /dev/null).
void ExpectNotReplaced(bool pipe) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  auto t = Loaded(game);
  const std::string path = (game.TextDir() / "unicodeText.ENG").string();
  std::filesystem::remove(path);
  const int made = pipe ? ::mkfifo(path.c_str(), 0666) : ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3));
  ASSERT_EQ(made, 0) << std::strerror(errno);
  t->Texts[0].Text = "neu";
  try {
    SaveLanguage(*t, game.Dir(), "ENG");
    ADD_FAILURE() << "replaced";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Kind(), TErrorKind::NotRegularFile);
    EXPECT_EQ(ErrorText(e.Facts()).rfind("Keine gewöhnliche Datei", 0), 0u);
  }
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_FALSE(S_ISREG(st.st_mode));
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(Old));
}

TEST(SaveLanguage, APipeIsNotReplaced) { ExpectNotReplaced(true); }

TEST(SaveLanguage, ADeviceIsNotReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "mknod of a device needs root";
  ExpectNotReplaced(false);
}

// Stale temporaries are removed in the game's Text folder only; a language
// file linked into another folder (a mod manager's store) leaves that
// folder's files alone, whatever their names.
TEST(SaveLanguage, StaleTemporariesAreRemovedOnlyInTheTextFolder) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  const auto store = game.TextDir().parent_path() / "store";
  std::filesystem::create_directory(store);
  for (const char* name : {"text.ENG", "unicodeText.ENG"}) {
    std::filesystem::rename(game.TextDir() / name, store / name);
    std::filesystem::create_symlink(std::filesystem::path("..") / "store" / name, game.TextDir() / name);
  }
  WriteFileBytes(store / "~vorlix-99999999-0.tmp", "nicht unsere Sache");
  game.Write("~vorlix-99999999-1.tmp", "alt");
  auto t = Loaded(game);
  t->Texts[0].Text = "neu";
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(ReadFileBytes(store / "text.ENG"), OffsetTableFile(New));
  EXPECT_TRUE(std::filesystem::exists(store / "~vorlix-99999999-0.tmp"));
  EXPECT_FALSE(game.Has("~vorlix-99999999-1.tmp"));
}

#endif

// A stale temporary left read-only (the second name of a file marked
// read-only, by an older version) is removed like any other.
TEST(SaveLanguage, ReadOnlyStaleTemporariesAreRemoved) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  game.Write("~vorlix-99999999-0.tmp", "alt");
  std::filesystem::permissions(game.TextDir() / "~vorlix-99999999-0.tmp", std::filesystem::perms::owner_read);
  auto t = Loaded(game);
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

}  // namespace
