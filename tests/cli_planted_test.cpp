// A game folder from someone else: a mod archive unpacked over the game, a
// shared install another account may write. What it holds (journals of a
// save that never was, links to files elsewhere) must never let a command
// remove or change a file outside it. Run as an ordinary user (as root the
// commands run as "nobody"), with the victim that user's own file.
#include "support/runcli.h"
#include "support/textfiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

constexpr unsigned User = 65534;  // "nobody", when the suite runs as root

const std::vector<std::string> Keys = {"a", "b"};
const std::vector<std::string> Eng = {"eins", "zwei"};
const std::string VictimBytes = OffsetTableFile({"Opfer", "Daten"});

bool AsRoot() { return ::geteuid() == 0; }

TRun CliAsUser(const std::vector<std::string>& args) {
  if (!AsRoot()) return Run(VORLIX_CLI, args);
  std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", VORLIX_CLI};
  all.insert(all.end(), args.begin(), args.end());
  return Run("setpriv", all);
}

// Everything below `path` given to the user who runs the commands.
void GiveToUser(const fs::path& path) {
  if (!AsRoot()) return;
  ASSERT_EQ(::lchown(path.c_str(), User, User), 0);
  if (!fs::is_directory(fs::symlink_status(path))) return;
  for (const auto& e : fs::recursive_directory_iterator(path)) {
    ASSERT_EQ(::lchown(e.path().c_str(), User, User), 0);
  }
}

struct TPlanted {
  const char* Name;
  // Plants into the Text folder; the victim is the user's file outside it.
  std::function<void(const TGameDir& game, const fs::path& victim)> Plant;
  bool ByAnotherUser = false;  // the planted files stay root's: only when the suite runs as root
};

void LinkToVictim(const TGameDir& game, const fs::path& victim) {
  fs::remove(game.TextDir() / "text.GER");
  fs::create_symlink(victim, game.TextDir() / "text.GER");
}

const std::string Tail = "\t~vorlix-1-aaaa.tmp\t-\t\t\n0\tunicodeText.GER\t~vorlix-1-bbbb.tmp\t-\t\t\nend\n";

std::vector<TPlanted> Planted() {
  return {
      {"the language a link to the victim, a journal saying the victim was made by the save",
       [](const TGameDir& game, const fs::path& victim) {
         LinkToVictim(game, victim);
         game.Write("~vorlix-text.GER.journal", "vorlix-journal 1\n0\t" + victim.string() +
                                                   "\t~vorlix-1-aaaa.tmp\t\n0\tunicodeText.GER\t~vorlix-1-bbbb.tmp\t\nend\n");
         game.Write("~vorlix-1-bbbb.tmp", "");
       }},
      {"the same in this version's form",
       [](const TGameDir& game, const fs::path& victim) {
         LinkToVictim(game, victim);
         game.Write("~vorlix-text.GER.journal", "vorlix-journal 2\n0\ttext.GER" + Tail);
         game.Write("~vorlix-1-bbbb.tmp", "");
       }},
      {"a target named through ..",
       [](const TGameDir& game, const fs::path& victim) {
         game.Write("~vorlix-text.GER.journal", "vorlix-journal 2\n0\t../../" + victim.parent_path().filename().string() +
                                                   "/" + victim.filename().string() + Tail);
         game.Write("~vorlix-1-bbbb.tmp", "");
       }},
      {"a journal that is a link", [](const TGameDir& game, const fs::path& victim) {
         fs::create_symlink(victim, game.TextDir() / "~vorlix-text.GER.journal");
       }},
      {"a journal that is a folder",
       [](const TGameDir& game, const fs::path&) { fs::create_directory(game.TextDir() / "~vorlix-text.GER.journal"); }},
      {"a journal of another user, the language a link to the victim",
       [](const TGameDir& game, const fs::path& victim) {
         LinkToVictim(game, victim);
         ASSERT_EQ(::lchown((game.TextDir() / "text.GER").c_str(), User, User), 0);
         game.Write("~vorlix-text.GER.journal", "vorlix-journal 2\n0\ttext.GER" + Tail);
         game.Write("~vorlix-1-bbbb.tmp", "");
       },
       true},
  };
}

// Every command that reads a language, and import, which writes it.
struct TCommand {
  const char* Name;
  std::vector<std::string> Args;  // after --install-dir GAME
  bool Changes = false;  // reads the language to change it: refuses what it cannot settle
};

TEST(CliPlanted, NoCommandReachesAFileOutsideTheGameFolder) {
  if (AsRoot() && std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0)
    GTEST_SKIP() << "als root ohne setpriv: kein gewöhnlicher Benutzer";
  TScratchDir io;
  fs::permissions(io.Path(), fs::perms(0777));
  const std::string csv = io.Str() + "/ger.csv";
  WriteFileBytes(csv, "index,text\n0,neu\n");
  TGameDir other;
  other.WriteLanguage("GER", Keys, Eng);
  GiveToUser(other.Dir());
  const std::vector<TCommand> commands = {
      {"languages", {"languages"}},
      {"export", {"export", "GER", "-o", "/dev/null"}},
      {"check", {"check", "GER"}},
      {"stats", {"stats", "GER"}},
      {"diff", {"diff", "GER", "--against", other.Dir(), "-o", "/dev/null"}},
      {"import --dry-run", {"import", "GER", csv, "--dry-run"}, true},
      {"import", {"import", "GER", csv}, true},
  };
  for (const TPlanted& planted : Planted()) {
    if (planted.ByAnotherUser && !AsRoot()) continue;
    for (const TCommand& command : commands) {
      SCOPED_TRACE(std::string(planted.Name) + ", " + command.Name);
      TGameDir game;
      game.WriteLanguage("ENG", Keys, Eng);
      game.WriteLanguage("GER", Keys, Eng);
      TScratchDir home;
      const fs::path victim = home.Path() / "victim";
      WriteFileBytes(victim, VictimBytes);
      fs::permissions(victim, fs::perms(0600));
      GiveToUser(home.Path());
      GiveToUser(game.Dir());
      planted.Plant(game, victim);
      if (!planted.ByAnotherUser) GiveToUser(game.Dir());
      const std::vector<std::string> names = game.Names();

      std::vector<std::string> args = {"--install-dir", game.Dir()};
      args.insert(args.end(), command.Args.begin(), command.Args.end());
      const TRun r = CliAsUser(args);
      ASSERT_TRUE(fs::exists(victim)) << r.Err;
      EXPECT_EQ(ReadFileBytes(victim), VictimBytes);
      EXPECT_EQ(game.Names(), names) << "something in the folder changed";
      EXPECT_NE(r.Err.find("wurde nicht angewendet"), std::string::npos) << r.Err;
      if (command.Changes) {
        EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
        EXPECT_NE(r.Err.find("nichts wurde geschrieben"), std::string::npos) << r.Err;
      } else {
        // check may find the pair the planted link makes mismatched (3).
        EXPECT_TRUE(r.Status == 0 || (r.Status == 3 && command.Args[0] == "check")) << r.Out << r.Err;
      }
    }
  }
}

}  // namespace

namespace {

// The other side of the race: switches the language file between a regular
// file and a link to the victim, each switch one rename, until stopped.
class TSwapper {
public:
  TSwapper(const TGameDir& game, const fs::path& victim) : text_(game.TextDir()), victim_(victim) {
    regular_ = game.Read("text.GER");
    thread_ = std::thread([this] { Loop(); });
  }
  ~TSwapper() {
    stop_ = true;
    thread_.join();
  }
  long Swaps() const { return swaps_; }

private:
  void Loop() {
    while (!stop_) {
      const fs::path r = text_ / ".swap-r", l = text_ / ".swap-l";
      WriteFileBytes(r, regular_);
      fs::permissions(r, fs::perms(0666));  // so that the user may write it
      std::error_code ec;
      fs::rename(r, text_ / "text.GER", ec);
      // Each state held for a while of its own, so that every step of an
      // import meets either (an import takes a few milliseconds).
      std::this_thread::sleep_for(std::chrono::microseconds(500 + swaps_ * 7919 % 6000));
      fs::remove(l, ec);
      fs::create_symlink(victim_, l, ec);
      fs::rename(l, text_ / "text.GER", ec);
      std::this_thread::sleep_for(std::chrono::microseconds(200 + swaps_ * 104729 % 3000));
      ++swaps_;
    }
  }
  fs::path text_, victim_;
  std::string regular_;
  std::atomic<bool> stop_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};

struct TRaceCase {
  const char* Name;
  bool AsUser;  // the import as an ordinary user, the swapper another one
};

}  // namespace

// The language file swapped between a regular file and a link to the
// victim while imports run, a few hundred times: the victim never changes,
// neither its bytes nor its owner nor its permissions.
TEST(CliPlanted, ALinkSwappedInDuringAnImportNeverReachesTheVictim) {
  std::vector<TRaceCase> cases;
  if (!AsRoot() || std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") == 0)
    cases.push_back({"an ordinary user", true});
  if (AsRoot()) cases.push_back({"root", false});
  if (cases.empty()) GTEST_SKIP() << "als root ohne setpriv: kein gewöhnlicher Benutzer";
  for (const TRaceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGameDir game;
    game.WriteLanguage("ENG", Keys, Eng);
    game.WriteLanguage("GER", Keys, Eng);
    TScratchDir home, io;
    const fs::path victim = home.Path() / "victim";
    // No language file: only a save through the link could change it.
    WriteFileBytes(victim, "geheim\n");
    fs::permissions(victim, fs::perms(0600));
    if (c.AsUser) {
      GiveToUser(home.Path());
      GiveToUser(game.Dir());
      fs::permissions(io.Path(), fs::perms(0777));
    }
    struct stat before {};
    ASSERT_EQ(::stat(victim.c_str(), &before), 0);
    const std::string csv = io.Str() + "/ger.csv";
    WriteFileBytes(csv, "index,text\n0,neu\n");
    const std::vector<std::string> args = {"--install-dir", game.Dir(), "import", "GER", csv};
    int saved = 0;
    const int tries = 300;
    {
      TSwapper swapper(game, victim);
      for (int k = 0; k < tries; ++k) saved += (c.AsUser ? CliAsUser(args) : vorlix::test::Run(VORLIX_CLI, args)).Status == 0;
      std::cout << c.Name << ": " << tries << " imports, " << saved << " saved, " << swapper.Swaps() << " swaps\n";
    }
    struct stat after {};
    ASSERT_EQ(::stat(victim.c_str(), &after), 0);
    EXPECT_EQ(ReadFileBytes(victim), "geheim\n");
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
}
