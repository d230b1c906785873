// Faults found by a review, each from outside as a user meets it: a killed
// save settled whatever path names the game, by every command that reads;
// formats named in upper case; check's words as the file holds them and in
// UTF-8; a workbook written to a device.
#include "tests/support/failingfiles.h"
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::vector<std::string> Keys = {"a", "b"};
const std::vector<std::string> Old = {"alt", "zwei"}, New = {"neu", "zwei"};

// The current folder for as long as the object lives.
class TInFolder {
public:
  explicit TInFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~TInFolder() { fs::current_path(before_); }

private:
  fs::path before_;
};

// A save killed between its renames, then a command that reads, with the game
// folder named otherwise than the save named it: the command settles the save
// first (the old pair comes back), and then reads a whole pair.
TEST(CliFaults, EveryReadingCommandSettlesAKilledSaveWhateverPathNamesTheGame) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;  // after --install-dir DIR
    int status;
  };
  const std::vector<TCase> commands = {
      {"languages", {"languages"}, 0},
      {"export", {"export", "ENG"}, 0},
      {"stats", {"stats", "ENG"}, 0},
      {"check", {"check", "ENG"}, 0},
  };
  struct TSpelling {
    const char* name;
    bool link;
  };
  std::vector<TSpelling> spellings = {{"relative", false}};
#ifndef _WIN32
  spellings.push_back({"through a linked folder", true});
#endif
  for (const TCase& c : commands) {
    for (const TSpelling& s : spellings) {
      SCOPED_TRACE(std::string(c.name) + ", " + s.name);
      TGameDir game;
      game.WriteLanguage("ENG", Keys, Old);
      ASSERT_TRUE(SaveKilledBetweenTheRenames(game.Dir(), "ENG", New));
      ASSERT_EQ(game.Read("text.ENG"), OffsetTableFile(New)) << "killed after the first rename";
      const fs::path root(game.Dir());
      std::string dir = root.filename().string();
      if (s.link) {
        dir += "-link";
        fs::create_directory_symlink(root, root.parent_path() / dir);
      }
      TRun r;
      {
        const TInFolder in(root.parent_path());
        std::vector<std::string> args = {"--install-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        r = Cli(args);
      }
      if (s.link) fs::remove(root.parent_path() / dir);
      EXPECT_EQ(r.Status, c.status) << r.Out << r.Err;
      EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(Old));
      EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile(Old, true));
      EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
      if (std::string(c.name) == "export") {
        EXPECT_NE(r.Out.find("alt"), std::string::npos) << r.Out;
      }
    }
  }
}

TEST(CliFaults, FormatsMayBeNamedInUpperCase) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  const TRun lower = Cli({"--install-dir", game.Dir(), "export", "ENG", "--format", "csv"});
  ASSERT_EQ(lower.Status, 0) << lower.Err;
  for (const char* format : {"CSV", "Csv"}) {
    const TRun r = Cli({"--install-dir", game.Dir(), "export", "ENG", "--format", format});
    EXPECT_EQ(r.Status, 0) << format << ": " << r.Err;
    EXPECT_EQ(r.Out, lower.Out) << format;
  }
  const TRun po = Cli({"--install-dir", game.Dir(), "export", "ENG", "--format", "PO"});
  EXPECT_EQ(po.Status, 0) << po.Err;
  EXPECT_NE(po.Out.find("msgstr"), std::string::npos);
  const TRun unknown = Cli({"--install-dir", game.Dir(), "export", "ENG", "--format", "XLS"});
  EXPECT_EQ(unknown.Status, 2);
  EXPECT_NE(unknown.Err.find("Unbekanntes Format \"XLS\""), std::string::npos) << unknown.Err;
}

bool IsUtf8(const std::string& s) {
  for (std::size_t k = 0; k < s.size();) {
    const auto c = static_cast<unsigned char>(s[k]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || k + n > s.size()) return false;
    for (std::size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[k + j]) >> 6) != 2) return false;
    k += n;
  }
  return true;
}

// A command that loads names the place of a damaged offset as the file holds
// it, 0xffffffff included.
TEST(CliFaults, LoadingNamesAnOffsetOf0xffffffff) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, Old);
  game.Write("text.GER", RawFile({8, -1}, std::string("alt\0", 4)));
  const TRun r = Cli({"--install-dir", game.Dir(), "export", "GER"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("text.GER: Versuch hinter dem Dateiende zu lesen (Eintrag 1, Byte 0xffffffff)\n"),
            std::string::npos)
      << r.Err;
}

// An offset is shown as the 32-bit word the file holds; every message is
// UTF-8, also with a language code beyond ASCII.
TEST(CliFaults, CheckShowsWordsAsTheFileHoldsThemAndSpeaksUtf8) {
  TGameDir game;
  game.WriteLanguage("GER", Keys, {"%d Punkte", "zwei"});
  game.Write("text.GER", RawFile({8, -1}, std::string("%d Punkte\0", 10)));
  const TRun r = Cli({"--install-dir", game.Dir(), "check", "GER"});
  EXPECT_EQ(r.Status, 3) << r.Err;
  EXPECT_NE(r.Out.find("Offset 0xffffffff liegt außerhalb der Datei"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.find("0xffffffffffff"), std::string::npos) << r.Out;

  EXPECT_TRUE(IsUtf8(r.Out)) << r.Out;

#ifndef _WIN32  // the file names below are this system's UTF-8
  TGameDir two;
  two.WriteLanguage("GER", Keys, {"%d Punkte", "zwei"});
  two.Write("text.\xc3\x84\xc3\x96\xc3\x9c", OffsetTableFile({"Punkte", "zwei"}));
  two.Write("unicodeText.\xc3\x84\xc3\x96\xc3\x9c", OffsetTableFile({"Punkte", "zwei"}, true));
  const TRun ref = Cli({"--install-dir", two.Dir(), "check", "GER", "--source", "\xc3\x84\xc3\x96\xc3\x9c"});
  EXPECT_NE(ref.Out.find("Platzhalter %d, in \xc3\x84\xc3\x96\xc3\x9c aber keine"), std::string::npos) << ref.Out;
  EXPECT_TRUE(IsUtf8(ref.Out)) << ref.Out;
#endif
}

#ifndef _WIN32

// A workbook goes to a device as CSV and PO do: written as it is, never replaced.
// A full device says so, as a full disk does.
TEST(CliFaults, AFullDeviceSaysItIsFull) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  for (const char* format : {"csv", "xlsx"}) {
    SCOPED_TRACE(format);
    const TRun r = Cli({"--install-dir", game.Dir(), "export", "ENG", "--format", format, "-o", "/dev/full"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "/dev/full: Zu wenig Speicherplatz\n");
  }
}

TEST(CliFaults, WorkbookIsWrittenToADevice) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  const TRun r = Cli({"--install-dir", game.Dir(), "export", "ENG", "--format", "xlsx", "-o", "/dev/null"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

#endif

// An import that changes no text writes nothing: the game's files are the
// very files they were, not copies with the same bytes.
TEST(CliFaults, AnImportThatChangesNothingWritesNothing) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  const auto before8 = fs::last_write_time(game.TextDir() / "text.ENG");
  const auto before16 = fs::last_write_time(game.TextDir() / "unicodeText.ENG");
  fs::last_write_time(game.TextDir() / "text.ENG", before8 - std::chrono::hours(1));
  fs::last_write_time(game.TextDir() / "unicodeText.ENG", before16 - std::chrono::hours(1));
  const auto then8 = fs::last_write_time(game.TextDir() / "text.ENG");
  const auto then16 = fs::last_write_time(game.TextDir() / "unicodeText.ENG");
  const TRun r = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "same.csv", "index,text\n0,alt\n1,zwei\n");
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("0 Texte geändert."), std::string::npos) << r.Out;
  EXPECT_EQ(fs::last_write_time(game.TextDir() / "text.ENG"), then8);
  EXPECT_EQ(fs::last_write_time(game.TextDir() / "unicodeText.ENG"), then16);
}

// A key from a file of others is shown with the pictures of its control
// bytes: an escape sequence never reaches the terminal, and a zero byte
// does not cut the message short.
TEST(CliFaults, KeysFromAFileShowTheirControlBytesAsPictures) {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  static const char bytes[] = "index,key,text\n0,\x1b[2J\x1b]0;x\x07,neu\n1,z\0w,drei\n";
  const std::string csv(bytes, sizeof bytes - 1);
  const TRun r = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "keys.csv", csv);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err.find('\x1b'), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find('\0'), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("Schlüssel \"\u241B[2J\u241B]0;x\u2407\" passt nicht zu Index 0 (dort steht \"a\")"),
            std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find(":3: Schlüssel \"z\u2400w\": das Zeichen U+0000 ist in einem Text nicht erlaubt\n"),
            std::string::npos)
      << r.Err;
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile(Old));
}

// Windows names of its own: the console as a file, and a game folder
// deeper than the system's paths reach.
TEST(CliFaults, WindowsNamesForTheConsoleAndPathsTooLong) {
#ifndef _WIN32
  GTEST_SKIP() << "Namen von Windows";
#else
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Old);
  for (const char* console : {"CON", "con", "CONOUT$"}) {
    SCOPED_TRACE(console);
    const TRun r = Cli({"--install-dir", game.Dir(), "export", "ENG", "-o", console});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("index,key,text,start", 0), 0u) << r.Out;
  }
  const std::string deep = game.Dir() + "\\" + std::string(250, 'a');
  const TRun r = Cli({"--install-dir", deep, "languages"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find(" ist zu lang: Windows erreicht darin die Datei Text\\text.dbg nicht (höchstens 259 Zeichen je "
                       "Pfad)"),
            std::string::npos)
      << r.Err;
#endif
}

}  // namespace
