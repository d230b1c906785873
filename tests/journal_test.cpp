// A save killed at any step of its file operations: the next load or save
// of the language finds the pair whole (both old or both new) and nothing
// of the save left behind. And what else the save must never replace or remove.

#include "install/languagefiles.h"
#include "files/errors.h"
#include "text/reader.h"
#include "files/transaction.h"
#include "text/writer.h"
#include "tests/support/failingfiles.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// A journal settles only what a save of this program left: whatever else a
// folder others may write can hold (a mod archive unpacked over the game, a
// shared install) is left alone, says why, and changes no file, inside the
// folder or out; a save then refuses to write over it.
TEST(Journal, AJournalItCannotVouchForIsLeftAloneAndChangesNoFile) {
  struct TPlanted {
    const char* name;
    TJournalDoubt doubt;
    // Plants the journal (and what goes with it) into the game; `victim` lies outside it.
    std::function<void(const TGameDir& game, const std::filesystem::path& victim)> plant;
    bool onlyAsRoot = false;
    bool posixOnly = false;
  };
  const auto journal = [](const TGameDir& game, const std::string& lines) {
    game.Write("~vorlix-text.ENG.journal", lines + "end\n");
  };
  const auto linkToVictim = [](const TGameDir& game, const std::filesystem::path& victim) {
    std::filesystem::remove(game.TextDir() / "text.ENG");
    std::filesystem::create_symlink(victim, game.TextDir() / "text.ENG");
  };
#ifndef _WIN32
  // The victim's identity as anyone who may look at it finds it.
  const auto identityOf = [](const std::filesystem::path& victim) {
    struct stat st {};
    ::stat(victim.c_str(), &st);
    char text[64];
    std::snprintf(text, sizeof text, "%llx:%llx:%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size));
    return std::string(text);
  };
#endif
  const std::vector<TPlanted> planted = {
      {"the language linked to the victim, an earlier version's journal naming it, one temporary waiting",
       TJournalDoubt::NotOurs,
       [&](const TGameDir& game, const std::filesystem::path& victim) {
         linkToVictim(game, victim);
         game.Write("~vorlix-text.ENG.journal", "vorlix-journal 1\n0\t" + victim.string() +
                                                   "\t~vorlix-1-aaaa.tmp\t\n0\tunicodeText.ENG\t~vorlix-1-bbbb.tmp\t\nend\n");
         game.Write("~vorlix-1-bbbb.tmp", "");
       },
       false, true},
      {"an absolute path", TJournalDoubt::OtherFiles,
       [&](const TGameDir& game, const std::filesystem::path& victim) {
         journal(game, "vorlix-journal 2\n0\t" + victim.string() + "\t~vorlix-1-aaaa.tmp\t-\t\t\n0\tunicodeText.ENG\t"
                       "~vorlix-1-bbbb.tmp\t-\t\t\n");
         game.Write("~vorlix-1-bbbb.tmp", "");
       }},
      {"a path through ..", TJournalDoubt::OtherFiles,
       [&](const TGameDir& game, const std::filesystem::path& victim) {
         journal(game, "vorlix-journal 2\n0\t../../" + victim.parent_path().filename().string() + "/" +
                           victim.filename().string() +
                           "\t~vorlix-1-aaaa.tmp\t-\t\t\n0\tunicodeText.ENG\t~vorlix-1-bbbb.tmp\t-\t\t\n");
         game.Write("~vorlix-1-bbbb.tmp", "");
       }},
      {"other files of the folder", TJournalDoubt::OtherFiles,
       [&](const TGameDir& game, const std::filesystem::path&) {
         journal(game, "vorlix-journal 2\n1\ttext.dbg\t~vorlix-1-aaaa.tmp\t-\t\t\n0\ttext.ENG\t~vorlix-1-bbbb.tmp\t-\t\t\n");
         game.Write("~vorlix-1-bbbb.tmp", "");
       }},
      {"no identities, the language linked to the victim", TJournalDoubt::FilesChanged,
       [&](const TGameDir& game, const std::filesystem::path& victim) {
         linkToVictim(game, victim);
         journal(game, "vorlix-journal 2\n0\ttext.ENG\t~vorlix-1-aaaa.tmp\t-\t\t\n0\tunicodeText.ENG\t"
                       "~vorlix-1-bbbb.tmp\t-\t\t\n");
         game.Write("~vorlix-1-bbbb.tmp", "");
       },
       false, true},
#ifndef _WIN32
      {"the victim's identity guessed, the language linked to it", TJournalDoubt::FilesChanged,
       [&](const TGameDir& game, const std::filesystem::path& victim) {
         linkToVictim(game, victim);
         journal(game, "vorlix-journal 2\n0\ttext.ENG\t~vorlix-1-aaaa.tmp\t" + identityOf(victim) +
                           ":1234\t\t\n0\tunicodeText.ENG\t~vorlix-1-bbbb.tmp\t-\t\t\n");
         game.Write("~vorlix-1-bbbb.tmp", "");
       }},
#endif
      {"cut short", TJournalDoubt::NotOurs,
       [](const TGameDir& game, const std::filesystem::path&) { game.Write("~vorlix-text.ENG.journal", "vorlix-journal 2\n"); }},
      {"too large", TJournalDoubt::NotOurs,
       [](const TGameDir& game, const std::filesystem::path&) {
         game.Write("~vorlix-text.ENG.journal", std::string(100000, 'x'));
       }},
      {"a folder", TJournalDoubt::NotAFile,
       [](const TGameDir& game, const std::filesystem::path&) {
         std::filesystem::create_directory(game.TextDir() / "~vorlix-text.ENG.journal");
       }},
#ifndef _WIN32
      {"a pipe", TJournalDoubt::NotAFile,
       [](const TGameDir& game, const std::filesystem::path&) {
         ::mkfifo((game.TextDir() / "~vorlix-text.ENG.journal").c_str(), 0666);
       }},
      {"a link to a journal elsewhere", TJournalDoubt::NotAFile,
       [&](const TGameDir& game, const std::filesystem::path& victim) {
         WriteFileBytes(victim.parent_path() / "journal", "vorlix-journal 2\nend\n");
         std::filesystem::create_symlink(victim.parent_path() / "journal", game.TextDir() / "~vorlix-text.ENG.journal");
       }},
      {"written by another user", TJournalDoubt::OtherOwner,
       [&](const TGameDir& game, const std::filesystem::path&) {
         journal(game, "vorlix-journal 2\n0\ttext.ENG\t~vorlix-1-aaaa.tmp\t-\t\t\n0\tunicodeText.ENG\t"
                       "~vorlix-1-bbbb.tmp\t-\t\t\n");
         ASSERT_EQ(::chown((game.TextDir() / "~vorlix-text.ENG.journal").c_str(), 65534, 65534), 0);
       },
       true, true},
      {"the language a link of another user", TJournalDoubt::ForeignLink,
       [&](const TGameDir& game, const std::filesystem::path& victim) {
         linkToVictim(game, victim);
         ASSERT_EQ(::lchown((game.TextDir() / "text.ENG").c_str(), 65534, 65534), 0);
         journal(game, "vorlix-journal 2\n0\ttext.ENG\t~vorlix-1-aaaa.tmp\t-\t\t\n0\tunicodeText.ENG\t"
                       "~vorlix-1-bbbb.tmp\t-\t\t\n");
       },
       true, true},
#endif
  };
  for (const TPlanted& p : planted) {
    SCOPED_TRACE(p.name);
#ifdef _WIN32
    if (p.posixOnly) continue;  // Wine makes no symbolic links
#else
    if (p.onlyAsRoot && ::geteuid() != 0) continue;
#endif
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Old);
    TScratchDir outside;
    const std::filesystem::path victim = outside.Path() / "victim.ENG";
    WriteFileBytes(victim, OffsetTableFile({"Opfer", "zwei"}));
    p.plant(game, victim);
    const std::vector<std::string> names = game.Names();
    const std::string wide = game.Read("unicodeText.ENG");

    const TSettled settled = FinishInterruptedLanguageSave(ResolveLanguageFiles(game.Dir(), "ENG"));
    EXPECT_TRUE(settled.LeftAlone());
    EXPECT_EQ(static_cast<int>(settled.Doubt), static_cast<int>(p.doubt)) << JournalDoubtText(settled.Doubt);
    EXPECT_EQ(game.Names(), names);
    EXPECT_EQ(game.Read("unicodeText.ENG"), wide);
    ASSERT_TRUE(std::filesystem::exists(victim));
    EXPECT_EQ(ReadFileBytes(victim), OffsetTableFile({"Opfer", "zwei"}));

    // Nor does a save write over it.
    TTextTable table;
    table.TextCount = 2;
    for (int i = 0; i < 2; ++i) {
      table.Texts[i].Key = Keys[i];
      table.Texts[i].Text = New[i];
      table.Texts[i].OrigIndex = i;
    }
    try {
      SaveLanguage(table, game.Dir(), "ENG");
      ADD_FAILURE() << "saved";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Kind(), TErrorKind::ForeignJournal);
      EXPECT_EQ(ErrorText(e.Facts()).rfind("Ein fremdes Journal (~vorlix-text.ENG.journal) wurde nicht angewendet (" +
                                               JournalDoubtText(p.doubt) + "); nichts wurde geschrieben",
                                           0),
                0u)
          << ErrorText(e.Facts());
    }
    EXPECT_EQ(game.Names(), names);
    EXPECT_EQ(ReadFileBytes(victim), OffsetTableFile({"Opfer", "zwei"}));
  }
}

// A language linked into another folder by a relative link, its save killed
// between the two renames: a command started in another working folder
// finds the journal its own, puts the old pair back and leaves no
// temporary behind, in either folder.
TEST(Journal, AKillOfALinkedSaveIsUndoneFromAnyWorkingFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no symbolic links, and Windows only with a right users lack";
#else
  TScratchDir root;
  const auto game = root.Path() / "s3", other = root.Path() / "other3";
  std::filesystem::create_directories(game / "Text");
  std::filesystem::create_directories(other);
  {
    TGameDir made;
    made.WriteLanguage("GER", Keys, Old);
    std::filesystem::copy_file(made.TextDir() / "text.dbg", game / "Text" / "text.dbg");
    std::filesystem::copy_file(made.TextDir() / "text.GER", other / "victim.GER");
    std::filesystem::copy_file(made.TextDir() / "unicodeText.GER", game / "Text" / "unicodeText.GER");
  }
  std::filesystem::create_symlink("../../other3/victim.GER", game / "Text" / "text.GER");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(root.Path());
  const bool killed = SaveKilledBetweenTheRenames("s3", "GER", New);
  std::filesystem::current_path(game / "Text");
  TTextTable after;
  const auto load = [&] { LoadLanguage(after, "..", "GER", nullptr, SystemFilesForReading()); };
  EXPECT_NO_THROW(load());
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(killed);
  EXPECT_EQ(after.Texts[0].Text, "alt");
  EXPECT_EQ(ReadFileBytes(other / "victim.GER"), OffsetTableFile(Old));
  EXPECT_EQ(ReadFileBytes(game / "Text" / "unicodeText.GER"), OffsetTableFile(Old, true));
  EXPECT_TRUE(std::filesystem::is_symlink(game / "Text" / "text.GER"));
  std::vector<std::string> left;
  for (const auto& dir : {game / "Text", other})
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"text.GER", "text.dbg", "unicodeText.GER", "victim.GER"}));
#endif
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
