// A game copied from a CD: every file and folder read-only. The commands
// that only read must work on it, run as an ordinary user (root ignores file
// modes, so as root they run as "nobody"); import must still refuse.
#include "support/runcli.h"
#include "support/textfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

// Runs the program as a user without write permission on two game folders, so that a command
// opening a game file for writing without need fails here. The fixture writes both games first,
// then takes the write bits away, and gives them back after the test. CliAsUser puts the words
// that drop root's rights in front of the command when needed. Results go to a separate folder
// open to everyone, and the game files are compared with what they held before.
const std::vector<std::string> Keys = {"a", "b"};
const std::vector<std::string> Eng = {"%d points", "Hello\r\nWorld"};
const std::vector<std::string> Ger = {"%d Punkte", "Hallo\r\nWelt"};

// The words that run a program as an ordinary user; empty when we are one.
std::vector<std::string> AsOrdinaryUser() {
  // --clear-groups matters as well: otherwise the process would keep root's supplementary groups
  // and their access.
  if (::geteuid() != 0) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// Run takes the program apart from its arguments. For root the program is therefore setpriv, and
// its options, the path of the CLI and the CLI's own words follow in that order.
TRun CliAsUser(const std::vector<std::string>& args) {
  auto all = AsOrdinaryUser();
  if (all.empty()) return Run(VORLIX_CLI, args);
  all.push_back(VORLIX_CLI);
  all.insert(all.end(), args.begin(), args.end());
  // A copy, as erase moves the other elements forward and front() would then be another word.
  const std::string program = all.front();
  all.erase(all.begin());
  return vorlix::test::Run(program, all);
}

// The iterator does not yield the root itself, hence the extra call. Folders keep their x bit;
// without it the files in them could not be opened even for reading.
void MakeReadOnly(const fs::path& root) {
  for (const auto& e : fs::recursive_directory_iterator(root))
    fs::permissions(e.path(), e.is_directory() ? fs::perms(0555) : fs::perms(0444));
  fs::permissions(root, fs::perms(0555));
}

class CliReadOnly : public ::testing::Test {
protected:
  void SetUp() override {
    // Tries setpriv instead of looking for it: it may be installed and still not be allowed to
    // change the user. GoogleTest calls TearDown after a skip too, which then merely sets modes on
    // empty or untouched folders.
    if (::geteuid() == 0 && std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0)
      GTEST_SKIP() << "als root ohne setpriv: kein gewöhnlicher Benutzer, Dateirechte würden nicht gelten";
    for (const TGameDir* g : {&game_, &other_}) {
      g->WriteLanguage("ENG", Keys, Eng);
      g->WriteLanguage("GER", Keys, Ger);
    }
    // Replaces entry 1 of the second game, so diff has exactly one entry to show. It has to happen
    // before MakeReadOnly.
    other_.WriteLanguage("GER", Keys, {"%d Punkte", "Hallo\r\nDu"});
    for (const TGameDir* g : {&game_, &other_}) MakeReadOnly(g->Dir());
    // The ordinary user is not the owner when the test runs as root, and must still be able to
    // create ger.xlsx here.
    fs::permissions(out_.Path(), fs::perms(0777));
  }
  // Removing a file needs write permission on its folder, so the modes are restored before the
  // members are destroyed. Parents come before their contents.
  void TearDown() override {
    for (const TGameDir* g : {&game_, &other_}) {
      fs::permissions(g->Dir(), fs::perms(0755));
      for (const auto& e : fs::recursive_directory_iterator(g->Dir()))
        fs::permissions(e.path(), e.is_directory() ? fs::perms(0755) : fs::perms(0644));
    }
  }
  TGameDir game_, other_;
  TScratchDir out_;
};

TEST_F(CliReadOnly, ReadingCommandsWork) {
  const std::string eng8 = game_.Read("text.ENG"), ger8 = game_.Read("text.GER"), ger16 = game_.Read("unicodeText.GER");
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    std::string wantOut;  // a prefix
  };
  // Outputs are compared by their beginning alone. The empty prefix of the .xlsx case fits any
  // output; that case is decided by the file's size after the loop.
  const std::vector<TCase> cases = {
      {"languages", {"languages"}, "ENG\nGER\n"},
      {"export CSV", {"export", "GER"}, "index,key,text,start\r\n0,a,%d Punkte,lnpcsgcf\r\n"},
      {"export PO", {"export", "GER", "--format", "po", "--source", "ENG"}, "msgid \"\""},
      {"export .xlsx", {"export", "GER", "--source", "ENG", "-o", out_.Str() + "/ger.xlsx"}, ""},
      {"check", {"check"}, "Keine Probleme gefunden"},
      {"stats", {"stats", "--format", "csv"}, "code,reference,"},
      {"diff", {"diff", "GER", "--against", other_.Dir()}, "index,key,text,start\r\n1,b,\"Hallo\r\nWelt\","},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--install-dir", game_.Dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = CliAsUser(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Out.starts_with(c.wantOut)) << r.Out;
  }
  // file_size throws when the file does not exist, which fails the test as well.
  EXPECT_TRUE(fs::file_size(out_.Path() / "ger.xlsx") > 0);
  EXPECT_EQ(game_.Read("text.ENG"), eng8);
  EXPECT_EQ(game_.Read("text.GER"), ger8);
  EXPECT_EQ(game_.Read("unicodeText.GER"), ger16);
}

TEST_F(CliReadOnly, ImportKeepsTheReadWriteRule) {
  const std::string ger8 = game_.Read("text.GER");
  WriteFileBytes(out_.Path() / "in.csv", "index,text\r\n0,neu\r\n");
  // The user must be able to read the input, or the refusal could come from in.csv instead of the
  // game.
  fs::permissions(out_.Path() / "in.csv", fs::perms(0644));
  // The dry run refuses as the import would.
  for (const std::string more : {"", "--dry-run"}) {
    SCOPED_TRACE(more);
    std::vector<std::string> args = {"--install-dir", game_.Dir(), "import", "GER", out_.Str() + "/in.csv"};
    // An empty string would reach the program as an argument of its own.
    if (!more.empty()) args.push_back(more);
    const auto r = CliAsUser(args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(": Dateizugriff verweigert"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(game_.Read("text.GER"), ger8);
  }
}

}  // namespace
