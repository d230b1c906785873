/*
 * Exercises SaveLanguage and TemporaryPath against real folders built for each test, comparing the
 * bytes, names, permissions and links on disk after a save. The usual path is to write a language,
 * load it into a table, change a text, save, then read both language files back. Failure tests
 * first run a save through a TFailingFiles that injects nothing, to count or log its operations,
 * and then repeat the save on a fresh folder with one chosen operation failing. The wide file is
 * replaced last, so its contents tell whether a failed run had already passed the point of no
 * return.
 */
#include "files/errors.h"
#include "text/ordering.h"
#include "text/reader.h"
#include "tests/support/failingfiles.h"
#include "tests/support/textfiles.h"
#include "text/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#endif

using namespace vorlix;
using namespace vorlix::test;

namespace {

std::unique_ptr<TTextTable> Loaded(const TGameDir& game, const std::string& code = "ENG") { return game.Load(code); }

TEST(SaveLanguage, WritesGoldenBytes) {
  TGameDir game;
  game.WriteLanguage("ENG", {"A", "B", "C"}, {"x", "y", "z"});
  auto t = Loaded(game);
  t->Texts[0].Text = "Hi";
  t->Texts[1].Text = "";
  t->Texts[2].Text = "\xe4";
  SaveLanguage(*t, game.Dir(), "ENG");
  // Three 4-byte little-endian offsets take 12 bytes, so the first text starts at 0x0c. "Hi" and
  // its zero take 3 bytes, giving 0x0f, the empty text takes 1, giving 0x10, and the last takes 2,
  // for 18 in all. The length is passed because the bytes contain zeros, at which a plain literal
  // would be cut off.
  const std::string want8("\x0c\0\0\0\x0f\0\0\0\x10\0\0\0Hi\0\0\xe4\0", 18);
  // The same layout with two bytes per character: 12 + 6 = 0x12, 18 + 2 = 0x14, and 20 + 4 = 24 in
  // all. The offsets count bytes, not characters.
  const std::string want16("\x0c\0\0\0\x12\0\0\0\x14\0\0\0H\0i\0\0\0\0\0\xe4\0\0\0", 24);
  EXPECT_EQ(game.Read("text.ENG"), want8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), want16);
  // The third text lies at 16 in the 8-bit file and at 20 in the wide one, so 20 shows which
  // layout was computed last.
  EXPECT_EQ(t->Texts[2].Offset, 20) << "offsets end up as those of the wide file";
}

TEST(SaveLanguage, UntouchedWriterMadeFileComesBackByteForByte) {
  const std::string all = AllBytes();  // long enough for the widening's wide steps, with a tail
  TGameDir game;
  // An empty text, a line break inside a text and bytes above 0x7f are the cases where a round
  // trip is most likely to differ.
  game.WriteLanguage("ENG", {"a", "b", "c", "d", "e"}, {"eins", "", "drei\r\nvier", "\x80\xff", all});
  const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
  auto t = Loaded(game);
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(game.Read("text.ENG"), before8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(game.Read("text.ENG"), before8) << "saving twice writes the same";
}

// The files hold no keys beside the texts, just their order, which must go on matching the key
// file. A save therefore has to write the entries in their order from loading, whatever order the
// table is in now. The key "beta" occurs twice, so keys alone could not restore that order.
TEST(SaveLanguage, SortingDoesNotChangeWhatIsWritten) {
  TGameDir plain, sorted;
  const std::vector<std::string> keys = {"zeta", "Alpha", "beta", "alpha", "beta"};
  const std::vector<std::string> texts = {"1", "2", "3", "4", "5"};
  plain.WriteLanguage("ENG", keys, texts);
  sorted.WriteLanguage("ENG", keys, texts);
  auto a = Loaded(plain);
  auto b = Loaded(sorted);
  a->Texts[2].Text = "changed";
  b->Texts[2].Text = "changed";
  SortByKey(*b);
  // Without this check the comparison would also pass if the sort had moved nothing.
  ASSERT_NE(b->Texts[0].Key, "zeta");
  SaveLanguage(*a, plain.Dir(), "ENG");
  SaveLanguage(*b, sorted.Dir(), "ENG");
  EXPECT_EQ(plain.Read("text.ENG"), sorted.Read("text.ENG"));
  EXPECT_EQ(plain.Read("unicodeText.ENG"), sorted.Read("unicodeText.ENG"));
}

TEST(SaveLanguage, KeepsPermissionsAndLeavesNoTemporaries) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"b"});
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no POSIX permission bits";
#endif
  // A mode without access for others, so that a replacement file created with common default
  // permissions would be noticed.
  chmod((game.TextDir() / "text.ENG").string().c_str(), 0640);
  auto t = Loaded(game);
  t->Texts[0].Text = "neu";
  SaveLanguage(*t, game.Dir(), "ENG");
  struct stat st {};
  stat((game.TextDir() / "text.ENG").string().c_str(), &st);
  // The mask drops the file type bits, which st_mode holds beside the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

TEST(SaveLanguage, CreatesAMissingWideFile) {
  TGameDir game;
  game.Write("text.dbg", OffsetTableFile({"a"}));
  game.Write("text.ENG", OffsetTableFile({"b"}));
  auto t = Loaded(game);
  SaveLanguage(*t, game.Dir(), "ENG");
  // The wide file is built from the loaded texts alone; true asks the helper for the two-byte
  // form.
  EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile({"b"}, true));
}

// A failed save leaves both game files as they were and no temporary behind.
void ExpectUntouched(const TGameDir& game, const std::string& before8, const std::string& before16) {
  EXPECT_EQ(game.Read("text.ENG"), before8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
  // The list is compared whole, so a stray file fails as much as a lost one. Its order is by byte:
  // "E" comes before "d", and a name starting with "~" would come last.
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

// Each file in turn is the read-only one. When it is the wide file, the language file could be
// written, yet it must keep its old text too: a refusal for one file holds for the pair. There is
// no exception for root, because OpenExisting refuses a read-only file for privileged users as
// well.
TEST(SaveLanguage, ReadOnlyTargetIsRefusedAndNothingChanges) {
  for (const char* readOnly : {"text.ENG", "unicodeText.ENG"}) {
    SCOPED_TRACE(readOnly);
    TGameDir game;
    game.WriteLanguage("ENG", {"a"}, {"alt"});
    auto t = Loaded(game);
    chmod((game.TextDir() / readOnly).string().c_str(), 0444);  // on Windows: the read-only attribute
    const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
    t->Texts[0].Text = "neu";
    try {
      SaveLanguage(*t, game.Dir(), "ENG");
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(ErrorText(e.Facts()), "Dateizugriff verweigert");
    }
    ExpectUntouched(game, before8, before16);
  }
}

TEST(SaveLanguage, UnwritableFolderIsRefusedAndNothingChanges) {
#ifdef _WIN32
  GTEST_SKIP() << "a folder's read-only attribute does not keep files out on Windows";
#else
  if (geteuid() == 0) GTEST_SKIP() << "a privileged user may write any folder";
#endif
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"alt"});
  auto t = Loaded(game);
  const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
  // Both files stay writable themselves; the folder just takes no new, renamed or removed entries,
  // which a save by temporaries depends on.
  chmod(game.TextDir().string().c_str(), 0555);
  t->Texts[0].Text = "neu";
  try {
    SaveLanguage(*t, game.Dir(), "ENG");
    ADD_FAILURE() << "no error";
  } catch (const EFileError& e) {
    EXPECT_EQ(ErrorText(e.Facts()), "Dateizugriff verweigert");
  }
  // Restored before the folder is done with, since entries cannot be removed from a folder that
  // lacks write permission.
  chmod(game.TextDir().string().c_str(), 0755);
  ExpectUntouched(game, before8, before16);
}

// Runs through each combination of failure kind and link support, and within it fails operation 1,
// then 2, up to the number the probe counted. Each run must end in one of two states: both files
// old with an error raised, or both files new.
TEST(SaveLanguage, FailureAtAnyOperationLosesNothing) {
  int injected = 0;
  // Where Link returns false the caller copies instead, which is another sequence of operations,
  // so the count is taken anew for each setting.
  for (const bool linkable : {true, false})
  for (const auto& [kind, german] : InjectedFailures()) {
    SCOPED_TRACE(linkable ? "with links" : "without links");
    SCOPED_TRACE(german);
    TGameDir probe;
    probe.WriteLanguage("ENG", {"a", "b"}, {"alt", "zwei"});
    TFailingFiles counter(SystemFiles(), 0);
    counter.SetLinkable(linkable);
    {
      auto t = Loaded(probe);
      SaveLanguage(*t, probe.Dir(), "ENG", counter);
    }
    // Guards against an empty proof: if the save went past the injected layer, the count would be
    // near zero and the loop below would check next to nothing.
    ASSERT_GT(counter.Operations(), 8);
    injected += counter.Operations();
    for (int n = 1; n <= counter.Operations(); ++n) {
      SCOPED_TRACE("failing operation " + std::to_string(n));
      TGameDir game;
      game.WriteLanguage("ENG", {"a", "b"}, {"alt", "zwei"});
      const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
      auto t = Loaded(game);
      t->Texts[0].Text = "neu";
      TFailingFiles failing(SystemFiles(), n, kind);
      failing.SetLinkable(linkable);
      bool raised = false;
      try {
        SaveLanguage(*t, game.Dir(), "ENG", failing);
      } catch (const EFileError& e) {
        raised = true;
        EXPECT_EQ(e.Kind(), kind);
        EXPECT_EQ(ErrorText(e.Facts()), german);
      }
      // Operation n must really have been reached; otherwise this run took another path than the
      // probe and shows nothing about a failure.
      ASSERT_TRUE(failing.Failed());
      const std::vector<std::string> names = game.Names();
      // The changed text makes the new wide file differ from the old, so equal bytes mean the last
      // replacement did not happen or was undone. The save must then have raised.
      if (game.Read("unicodeText.ENG") == before16) {
        EXPECT_TRUE(raised);
        ExpectUntouched(game, before8, before16);
        continue;
      }
      // Past the point where both files were replaced: the save holds, whole.
      EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile({"neu", "zwei"}));
      EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile({"neu", "zwei"}, true));
      // Only a copy of the old file that could not be removed may stay, and
      // then the save itself was not reported as failed.
      const std::size_t extra = names.size() - 3;
      EXPECT_LE(extra, raised ? 0u : 1u);
      if (extra) {
        // "~" sorts after the letters, so a leftover is the last name.
        EXPECT_EQ(names.back().rfind("~vorlix-", 0), 0u);
      }
    }
  }
  RecordProperty("faults_injected", injected);
}

// The position in `log` of the first entry that begins with `what`; fails the test when there is none.
std::size_t Position(const std::vector<std::string>& log, const std::string& what) {
  for (std::size_t k = 0; k < log.size(); ++k)
    if (log[k].rfind(what, 0) == 0) return k;
  ADD_FAILURE() << "no " << what;
  // The failure above does not end the test, so callers get an index past the last entry, which is
  // not a valid position in the log.
  return log.size();
}

TEST(SaveLanguage, EachTemporaryIsOnTheDiskBeforeItReplacesAFileAndTheFolderIsFlushedLast) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b"}, {"alt", "zwei"});
  auto t = Loaded(game);
  t->Texts[0].Text = "neu";
  TFailingFiles recorder(SystemFiles(), 0);
  SaveLanguage(*t, game.Dir(), "ENG", recorder);
  const std::vector<std::string>& log = recorder.Log;
  // Joining with an empty name leaves a separator at the end, so text + target is a full path as
  // the log spells it.
  const std::string text = (game.TextDir() / "").string();
  std::vector<std::size_t> renames;
  for (const char* target : {"text.ENG", "unicodeText.ENG"}) {
    SCOPED_TRACE(target);
    // The rename that puts the target in place names the temporary it takes.
    const std::size_t rename = Position(log, "rename ");
    std::size_t k = rename;
    for (; k < log.size(); ++k)
      if (log[k].rfind("rename ", 0) == 0 && log[k].ends_with(" " + text + target)) break;
    ASSERT_LT(k, log.size()) << "no rename onto " << target;
    // An entry reads "rename FROM TO". Dropping the 7 characters of "rename ", the target path and
    // the space before it leaves FROM. With "T/" as folder, "rename T/~vorlix-x.tmp T/text.ENG"
    // has 33 characters, and 33 - 7 - 2 - 8 - 1 = 15 is the length of "T/~vorlix-x.tmp".
    const std::string temporary = log[k].substr(7, log[k].size() - 7 - text.size() - std::string(target).size() - 1);
    EXPECT_LT(Position(log, "create " + temporary), Position(log, "write " + temporary));
    // The data has to be flushed before the rename: after a power loss the new name could
    // otherwise stand for a file whose contents never reached the disk.
    EXPECT_LT(Position(log, "write " + temporary), Position(log, "sync " + temporary));
    EXPECT_LT(Position(log, "sync " + temporary), Position(log, "close " + temporary));
    EXPECT_LT(Position(log, "close " + temporary), k);
    renames.push_back(k);
  }
  ASSERT_EQ(renames.size(), 2u);
  // The fault tests rely on this order when they take a changed wide file as the sign of a
  // finished save.
  EXPECT_LT(renames[0], renames[1]) << "the language file first, the wide file last";
  // Both temporaries are whole and on the disk before the first rename.
  EXPECT_LT(Position(log, "close " + text + "~vorlix-"), renames[0]);
  // Finds the last flush or close of a file. "syncfolder " does not match "sync ", whose fifth
  // character is a space, so the folder flush at the end is not counted.
  std::size_t lastClose = 0;
  for (std::size_t k = 0; k < log.size(); ++k)
    if (log[k].rfind("sync ", 0) == 0 || log[k].rfind("close ", 0) == 0) lastClose = k;
  EXPECT_LT(lastClose, renames[0]);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind("syncfolder ", 0), 0u) << log.back();
}

TEST(SaveLanguage, FailingFolderFlushAfterBothRenamesStillReportsTheSaveDone) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b"}, {"alt", "zwei"});
  TFailingFiles counter(SystemFiles(), 0);
  {
    auto t = Loaded(game);
    SaveLanguage(*t, game.Dir(), "ENG", counter);
  }
  // Shows that the last operation is the folder flush, so that failing the operation with the
  // number counter.Operations() below hits exactly that one.
  ASSERT_EQ(counter.Log.back().rfind("syncfolder ", 0), 0u);
  auto t = Loaded(game);
  t->Texts[1].Text = "neu";
  TFailingFiles failing(SystemFiles(), counter.Operations());
  // Both files are already in place by then, so raising would report as failed a save whose result
  // can be read back.
  EXPECT_NO_THROW(SaveLanguage(*t, game.Dir(), "ENG", failing));
  EXPECT_TRUE(failing.Failed());
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile({"alt", "neu"}));
  EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile({"alt", "neu"}, true));
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

// A process that runs and is not ours: init on POSIX systems; on Windows,
// which has no process 1, the first other one the system lists.
unsigned long OtherRunningProcess() {
#ifdef _WIN32
  unsigned long id = 0;
  const HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  // Process32First fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(all, &entry); more && id == 0; more = Process32Next(all, &entry))
    if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId()) id = entry.th32ProcessID;
  CloseHandle(all);
  return id;
#else
  return 1;
#endif
}

TEST(SaveLanguage, RemovesOwnStaleTemporariesAndNeverOpensATakenName) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"alt"});
  // Left by crashed runs: one whose process id is ours again (with the
  // names older versions chose, counting from 0), one whose process is gone.
  // A process id above the system's largest never runs.
  const std::string pid = std::to_string(getpid());
  // With process id 4242 these are "~vorlix-4242-0.tmp" to "~vorlix-4242-2.tmp". CreateNew demands
  // a name that does not exist yet, so a save that took one of them would fail.
  for (int k = 0; k < 3; ++k) game.Write("~vorlix-" + pid + "-" + std::to_string(k) + ".tmp", "alt");
  game.Write("~vorlix-99999999-0.tmp", "alt");
  // Of a process that runs; not ours to remove. And a file of someone else.
  const std::string running = "~vorlix-" + std::to_string(OtherRunningProcess()) + "-0.tmp";
  game.Write(running, "in Arbeit");
  game.Write("~other.tmp", "fremd");
  auto t = Loaded(game);
  t->Texts[0].Text = "neu";
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile({"neu"}));
  // The four stale files are gone, while the running process's file and the one without the
  // "~vorlix-" prefix remain.
  EXPECT_EQ(game.Names(),
            (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG", "~other.tmp", running}));
  EXPECT_EQ(game.Read(running), "in Arbeit");
}

TEST(SaveLanguage, TemporaryNamesDoNotRepeat) {
  std::set<std::string> names;
  for (int k = 0; k < 1000; ++k) names.insert(TemporaryPath("Text"));
  EXPECT_EQ(names.size(), 1000u);
#ifdef _WIN32
  const std::string separator = "\\";
#else
  const std::string separator = "/";
#endif
  // The process id in the name is what lets a later run tell a leftover from a file still in use.
  EXPECT_EQ(names.begin()->rfind("Text" + separator + "~vorlix-" + std::to_string(getpid()) + "-", 0), 0u);
}

// The game's language files as links into another folder, as a mod manager
// lays them out: saving replaces the files the links name and keeps the links.
struct TLinkedGame {
  TGameDir game;
  // Declared after game because members are initialized in that order and this one asks game for
  // its folder. The store lies beside the Text folder.
  std::filesystem::path store = game.TextDir().parent_path() / "store";
  TLinkedGame() {
    game.WriteLanguage("ENG", {"a", "b"}, {"alt", "zwei"});
    std::filesystem::create_directory(store);
    for (const char* name : {"text.ENG", "unicodeText.ENG"}) {
      std::filesystem::rename(game.TextDir() / name, store / name);
      // A relative link target counts from the link's own folder, so Text/text.ENG leads to
      // Text/../store/text.ENG whatever the current folder is.
      std::filesystem::create_symlink(std::filesystem::path("..") / "store" / name, game.TextDir() / name);
    }
  }
  // A rename onto the link's own path would put a regular file in its place, which is what this
  // detects.
  bool LinksKept() const {
    return std::filesystem::is_symlink(game.TextDir() / "text.ENG") &&
           std::filesystem::is_symlink(game.TextDir() / "unicodeText.ENG");
  }
  std::vector<std::string> StoreNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(store)) names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no specified order, so they are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(SaveLanguage, LinkedLanguageFilesHaveTheirTargetsReplacedAndStayLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no symbolic links, and Windows only with a right users lack";
#endif
  TLinkedGame linked;
  auto t = Loaded(linked.game);
  t->Texts[0].Text = "neu";
  SaveLanguage(*t, linked.game.Dir(), "ENG");
  EXPECT_TRUE(linked.LinksKept());
  EXPECT_EQ(ReadFileBytes(linked.store / "text.ENG"), OffsetTableFile({"neu", "zwei"}));
  EXPECT_EQ(ReadFileBytes(linked.store / "unicodeText.ENG"), OffsetTableFile({"neu", "zwei"}, true));
  // Temporaries must be gone from the folder of the targets as well as from the Text folder.
  EXPECT_EQ(linked.StoreNames(), (std::vector<std::string>{"text.ENG", "unicodeText.ENG"}));
  EXPECT_EQ(linked.game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

// A link in the Text folder is followed to save only when it is ours or
// belongs to the owner of what it names, and never to make a file: a folder
// others may write can hold links to anything of ours.
TEST(SaveLanguage, ALinkOfAnotherUserOrToNothingIsNotFollowed) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no symbolic links, and Windows only with a right users lack";
#else
  struct TCase {
    const char* name;
    bool otherOwner;  // the link lchown'd to another user (as root only)
    bool toNothing;
    TErrorKind want;
  };
  for (const TCase& c : {TCase{"another user's link", true, false, TErrorKind::ForeignLink},
                         TCase{"a link to nothing", false, true, TErrorKind::LinkToNothing}}) {
    SCOPED_TRACE(c.name);
    // Giving a link to another user takes root, so an ordinary user runs just the second case.
    if (c.otherOwner && ::geteuid() != 0) continue;
    TLinkedGame linked;
    const auto target = linked.store / "unicodeText.ENG";
    const std::string before = ReadFileBytes(target);
    if (c.toNothing) std::filesystem::remove(target);
    if (c.otherOwner) {
      // lchown changes the link itself, where chown would follow it. The target keeps its owner,
      // so the link now belongs neither to the saving user nor to the target's owner.
      ASSERT_EQ(::lchown((linked.game.TextDir() / "unicodeText.ENG").c_str(), 65534, 65534), 0);
    }
    // Loading stands outside the try block: it has to succeed in both cases, and the refusal is
    // expected from the save alone.
    auto t = Loaded(linked.game);
    t->Texts[0].Text = "neu";
    try {
      SaveLanguage(*t, linked.game.Dir(), "ENG");
      ADD_FAILURE() << "saved";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Kind(), c.want) << ErrorText(e.Facts());
    }
    // A save that followed the dangling link would create the missing file here.
    EXPECT_EQ(std::filesystem::exists(target), !c.toNothing);
    if (!c.toNothing) {
      EXPECT_EQ(ReadFileBytes(target), before);
    }
    // The link of text.ENG is in order, yet its target keeps the old text, because one refused
    // link stops the save of both files.
    EXPECT_EQ(ReadFileBytes(linked.store / "text.ENG"), OffsetTableFile({"alt", "zwei"}));
    EXPECT_TRUE(linked.LinksKept());
  }
#endif
}

TEST(SaveLanguage, LinkedLanguageFilesSurviveAFailureAtAnyOperation) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no symbolic links, and Windows only with a right users lack";
#endif
  TFailingFiles counter(SystemFiles(), 0);
  {
    TLinkedGame linked;
    auto t = Loaded(linked.game);
    SaveLanguage(*t, linked.game.Dir(), "ENG", counter);
  }
  for (int n = 1; n <= counter.Operations(); ++n) {
    // Operations count from 1 and the log from 0, so operation n is entry n - 1.
    SCOPED_TRACE("failing operation " + std::to_string(n) + ": " + counter.Log[n - 1]);
    TLinkedGame linked;
    const std::string before8 = ReadFileBytes(linked.store / "text.ENG");
    const std::string before16 = ReadFileBytes(linked.store / "unicodeText.ENG");
    auto t = Loaded(linked.game);
    t->Texts[0].Text = "neu";
    TFailingFiles failing(SystemFiles(), n);
    bool raised = false;
    try {
      SaveLanguage(*t, linked.game.Dir(), "ENG", failing);
    } catch (const EFileError&) {
      raised = true;
    }
    // Checked before the load below, which may itself work on the files while settling a journal.
    EXPECT_TRUE(linked.LinksKept());
    // A journal the failure left is settled by the next load, whichever way the save went.
    Loaded(linked.game);
    EXPECT_EQ(linked.game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
    if (raised) {
      EXPECT_EQ(ReadFileBytes(linked.store / "text.ENG"), before8);
      EXPECT_EQ(ReadFileBytes(linked.store / "unicodeText.ENG"), before16);
      // Leftovers in the store are ruled out just for a save that raised; a save that succeeded is
      // judged by its contents.
      EXPECT_EQ(linked.StoreNames(), (std::vector<std::string>{"text.ENG", "unicodeText.ENG"}));
    } else {
      EXPECT_EQ(ReadFileBytes(linked.store / "text.ENG"), OffsetTableFile({"neu", "zwei"}));
      EXPECT_EQ(ReadFileBytes(linked.store / "unicodeText.ENG"), OffsetTableFile({"neu", "zwei"}, true));
    }
  }
}

}  // namespace
