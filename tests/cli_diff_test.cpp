// diff as a modder's patch, applied with import.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Treats diff as a way to make a patch: the modded game is compared with the original, and
// importing the result into the original must make both language files equal to the modded ones. A
// second diff then has to be empty. The other test checks that games whose keys do not line up are
// refused without any output that could pass for a patch.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// The key dup stands at index 1 and 2, so only the index tells which of the two a patch row means.
const std::vector<std::string> Keys = {"menu", "dup", "dup", "title"};
const std::vector<std::string> Original = {"Start", "eins", "zwei", "Titel"};
// The changed texts hold quotes, a comma, a line break and a character beyond ASCII, so the patch
// has to quote and convert them.
const std::vector<std::string> Modded = {"Start", "\"eins\", neu", "zwei\r\nZeilen \xe4", "Titel"};

TEST(CliDiff, PatchTurnsOneGameIntoTheOther) {
  TGameDir modded, original;
  modded.WriteLanguage("GER", Keys, Modded);
  original.WriteLanguage("GER", Keys, Original);
  TScratchDir dir;
  const std::string patch = dir.Str() + "/patch.csv";
  const auto d = Cli({"--install-dir", modded.Dir(), "diff", "GER", "--against", original.Dir(), "-o", patch});
  ASSERT_EQ(d.Status, 0) << d.Err;
  // The summary goes to the error stream, which keeps standard output pure CSV when no -o is
  // given, as in the second diff below.
  EXPECT_EQ(d.Err, "2 Einträge unterscheiden sich.\n");
  EXPECT_EQ(ReadFileBytes(patch),
            "index,key,text,start\r\n"
            "1,dup,\"\"\"eins\"\", neu\",ggmqthcd\r\n"
            "2,dup,\"zwei\r\nZeilen \xc3\xa4\",mnpmmgdf\r\n");
  const auto i = Cli({"--install-dir", original.Dir(), "import", "GER", patch});
  ASSERT_EQ(i.Status, 0) << i.Err;
  EXPECT_EQ(i.Out, "2 Texte geändert.\n");
  EXPECT_EQ(original.Read("text.GER"), modded.Read("text.GER"));
  EXPECT_EQ(original.Read("unicodeText.GER"), modded.Read("unicodeText.GER"));
  // Now they are equal: the patch is empty.
  const auto again = Cli({"--install-dir", modded.Dir(), "diff", "GER", "--against", original.Dir()});
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(again.Out, "index,key,text,start\r\n");
  EXPECT_EQ(again.Err, "0 Einträge unterscheiden sich.\n");
}

TEST(CliDiff, RefusesGamesWithOtherKeys) {
  struct TCase {
    const char* name;
    std::vector<std::string> otherKeys;
    std::string wantInError;
  };
  // The second case has the same number of keys, so the mismatch is found only by comparing them
  // one by one; index 2 is the first that differs.
  const std::vector<TCase> cases = {
      {"other count", {"menu", "dup", "dup"}, "4 Einträge hier, 3 in "},
      {"other key", {"menu", "dup", "dupe", "title"}, "bei Index 2: \"dup\" hier, \"dupe\" in "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir mine, other;
    mine.WriteLanguage("GER", Keys, Modded);
    other.WriteLanguage("GER", c.otherKeys, std::vector<std::string>(c.otherKeys.size(), "x"));
    const auto r = Cli({"--install-dir", mine.Dir(), "diff", "GER", "--against", other.Dir()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find(c.wantInError), std::string::npos) << r.Err;
  }
}

}  // namespace
