#include "errors.h"
#include "ordering.h"
#include "reader.h"
#include "support/failingfiles.h"
#include "support/textfiles.h"
#include "writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorlix;
using namespace vorlix::test;

namespace {

std::unique_ptr<TTextTable> Loaded(const TGameDir& game, const std::string& code = "ENG") {
  auto t = std::make_unique<TTextTable>();
  LoadLanguage(*t, game.Dir(), code, nullptr);
  return t;
}

TEST(SaveLanguage, WritesGoldenBytes) {
  TGameDir game;
  game.WriteLanguage("ENG", {"A", "B", "C"}, {"x", "y", "z"});
  auto t = Loaded(game);
  t->Texts[0].Text = "Hi";
  t->Texts[1].Text = "";
  t->Texts[2].Text = "\xe4";
  SaveLanguage(*t, game.Dir(), "ENG");
  const std::string want8("\x0c\0\0\0\x0f\0\0\0\x10\0\0\0Hi\0\0\xe4\0", 18);
  const std::string want16("\x0c\0\0\0\x12\0\0\0\x14\0\0\0H\0i\0\0\0\0\0\xe4\0\0\0", 24);
  EXPECT_EQ(game.Read("text.ENG"), want8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), want16);
  EXPECT_EQ(t->Texts[2].Offset, 20) << "offsets end up as those of the wide file";
}

TEST(SaveLanguage, UntouchedWriterMadeFileComesBackByteForByte) {
  std::string all;  // long enough for the widening's wide steps, with a tail
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b", "c", "d", "e"}, {"eins", "", "drei\r\nvier", "\x80\xff", all});
  const std::string before8 = game.Read("text.ENG"), before16 = game.Read("unicodeText.ENG");
  auto t = Loaded(game);
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(game.Read("text.ENG"), before8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(game.Read("text.ENG"), before8) << "saving twice writes the same";
}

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
  chmod((game.TextDir() / "text.ENG").string().c_str(), 0640);
  auto t = Loaded(game);
  t->Texts[0].Text = "neu";
  SaveLanguage(*t, game.Dir(), "ENG");
  struct stat st {};
  stat((game.TextDir() / "text.ENG").string().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

TEST(SaveLanguage, CreatesAMissingWideFile) {
  TGameDir game;
  game.Write("text.dbg", OffsetTableFile({"a"}));
  game.Write("text.ENG", OffsetTableFile({"b"}));
  auto t = Loaded(game);
  SaveLanguage(*t, game.Dir(), "ENG");
  EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile({"b"}, true));
}

// A failed save leaves both game files as they were and no temporary behind.
void ExpectUntouched(const TGameDir& game, const std::string& before8, const std::string& before16) {
  EXPECT_EQ(game.Read("text.ENG"), before8);
  EXPECT_EQ(game.Read("unicodeText.ENG"), before16);
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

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
  chmod(game.TextDir().string().c_str(), 0555);
  t->Texts[0].Text = "neu";
  try {
    SaveLanguage(*t, game.Dir(), "ENG");
    ADD_FAILURE() << "no error";
  } catch (const EFileError& e) {
    EXPECT_EQ(ErrorText(e.Facts()), "Dateizugriff verweigert");
  }
  chmod(game.TextDir().string().c_str(), 0755);
  ExpectUntouched(game, before8, before16);
}

TEST(SaveLanguage, FailureAtAnyOperationLosesNothing) {
  int injected = 0;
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
      ASSERT_TRUE(failing.Failed());
      const std::vector<std::string> names = game.Names();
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
        EXPECT_EQ(names.back().rfind("~vorlix-", 0), 0u);
      }
    }
  }
  RecordProperty("faults_injected", injected);
}

}  // namespace
