/*
 * Checks how the game's folder is found and how its Windows-style paths reach the right files on a
 * file system that tells case apart. The registry tests write a system.reg into a scratch folder
 * and compare what FindInstallDir makes of it; the prefix tests go on through FindGame to listing,
 * loading and saving. The Wine prefix is state of the whole process, so those tests set it through
 * a guard object. The remaining tests take path mapping, language listing, path building and the
 * refusal of unsafe codes one by one.
 */
#include "files/errors.h"
#include "install/installation.h"
#include "install/paths.h"
#include "text/reader.h"
#include "install/registry.h"
#include "tests/support/textfiles.h"
#include "text/writer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vorlix;
using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

const std::string kHeader = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";

// If typeError is set, found and dir are not compared. A row with found true and an empty dir
// stands for a key that exists without the value.
struct TRegCase {
  const char* name;
  std::string reg;  // "" writes no file at all
  bool found;
  std::string dir;
  bool typeError = false;
};

TEST(WineRegistry, FindsTheInstallFolder) {
  // The registry file doubles its backslashes and C++ doubles them again, so four here are one in
  // the key's name. The #time line stands between the key and its values and must not end the
  // search.
  const std::string key = "[Software\\\\EA Games\\\\Need For Speed Hot Pursuit 2] 1700000000\n#time=1d\n";
  // In "escapes undone" the file's \x takes four hex digits: 00fc becomes the byte fc and the "ll"
  // after it stays text. The result is Windows-1252, so 20ac becomes the byte 80, while 4e2d has
  // no place there and becomes "?".
  const std::vector<TRegCase> cases = {
      {"plain key", kHeader + key + "\"Install Dir\"=\"C:\\\\Games\\\\NFS\"\n", true, "C:\\Games\\NFS"},
      {"32-bit twin in a 64-bit prefix",
       kHeader + "[Software\\\\Wow6432Node\\\\EA Games\\\\Need For Speed Hot Pursuit 2] 1\n"
                 "\"Install Dir\"=\"D:\\\\NFS\"\n",
       true, "D:\\NFS"},
      {"names without regard to case",
       kHeader + "[SOFTWARE\\\\ea games\\\\NEED FOR SPEED HOT PURSUIT 2] 1\n\"install dir\"=\"C:\\\\x\"\n", true,
       "C:\\x"},
      {"expandable string", kHeader + key + "\"Install Dir\"=str(2):\"%ProgramFiles%\\\\NFS\"\n", true,
       "%ProgramFiles%\\NFS"},
      {"escapes undone", kHeader + key + "\"Install Dir\"=\"C:\\\\M\\x00fcll \\\"Q\\\"\\tT\\x20ac\\x4e2d\"\n", true,
       "C:\\M\xfcll \"Q\"\tT\x80?"},
      {"ending backslash", kHeader + key + "\"Install Dir\"=\"C:\\\\NFS\\\\\"\n", true, "C:\\NFS\\"},
      {"missing value", kHeader + key + "\"Other\"=\"x\"\n", true, ""},
      {"value of another key is not taken",
       kHeader + key + "\n[Software\\\\Other] 1\n\"Install Dir\"=\"C:\\\\wrong\"\n", true, ""},
      {"dword", kHeader + key + "\"Install Dir\"=dword:00000001\n", true, "", true},
      {"hex", kHeader + key + "\"Install Dir\"=hex:43,3a,00\n", true, "", true},
      {"hex(2)", kHeader + key + "\"Install Dir\"=hex(2):43,00,3a,00,00,00\n", true, "", true},
      {"no such key", kHeader + "[Software\\\\Other] 1\n\"Install Dir\"=\"C:\\\\x\"\n", false, ""},
      {"no file", "", false, ""},
      {"damaged file", std::string("\x01\xff[\"\\\n\"Install Dir\"=\"\n[", 20), false, ""},
      {"unterminated value", kHeader + key + "\"Install Dir\"=\"C:\\\\x\n", true, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that "no file" cannot find the system.reg of the case before
    // it.
    TScratchDir prefix;
    if (!c.reg.empty()) WriteFileBytes(prefix.Path() / "system.reg", c.reg);
    TWineRegistry reg(prefix.Str() + "/system.reg");
    // Filled beforehand so that "missing value" proves something: the call must overwrite this
    // with an empty string, not merely leave dir alone.
    std::string dir = "unchanged";
    if (c.typeError) {
      try {
        FindInstallDir(reg, dir);
        ADD_FAILURE() << "no type error";
      } catch (const EInstallError& e) {
        EXPECT_EQ(e.Kind(), TInstallErrorKind::ValueNotText);
        EXPECT_EQ(e.Facts().Name, "Install Dir");
        EXPECT_STREQ(e.what(), "Ungültiger Datentyp für 'Install Dir'");
      }
      continue;
    }
    EXPECT_EQ(FindInstallDir(reg, dir), c.found);
    // What dir holds after a failed search is left open.
    if (c.found) {
      EXPECT_EQ(dir, c.dir);
    }
  }
}

// A prefix whose drive C holds the game with mixed-case names.
struct TWinePrefix {
  TScratchDir root;
  fs::path game;
  // installDirValue goes between the quotes as it is, so callers must already have doubled its
  // backslashes as the registry file does.
  TWinePrefix(const std::string& installDirValue, const std::string& textFolder = "TEXT") {
    fs::create_directories(root.Path() / "dosdevices");
    fs::create_directories(root.Path() / "drive_c/Program Files/EA GAMES/NFS HP2" / textFolder);
    // The link's target is resolved from dosdevices, where the link lies, so "../drive_c" leads to
    // the prefix's own drive_c.
    fs::create_directory_symlink("../drive_c", root.Path() / "dosdevices/c:");
    game = root.Path() / "drive_c/Program Files/EA GAMES/NFS HP2";
    WriteFileBytes(root.Path() / "system.reg",
                   kHeader + "[Software\\\\EA Games\\\\Need For Speed Hot Pursuit 2] 1\n\"Install Dir\"=\"" +
                       installDirValue + "\"\n");
  }
};

// The program's Wine prefix set for as long as the object lives, and the
// default one back afterwards, also when an assertion ends the test early:
// the tests run in one process, and a prefix left set would mislead the next.
class TProgramWinePrefix {
public:
  explicit TProgramWinePrefix(const std::string& prefix) { SetWinePrefix(prefix); }
  // Puts back the default, not the prefix set before, so two of these must not be nested.
  ~TProgramWinePrefix() { SetWinePrefix(DefaultWinePrefix()); }
  // A copy would reset the prefix when it dies, while the first object is still in use.
  TProgramWinePrefix(const TProgramWinePrefix&) = delete;
  TProgramWinePrefix& operator=(const TProgramWinePrefix&) = delete;
};

TEST(WinePrefix, OpensTheGameThroughTheDriveLinkWithoutRegardToCase) {
#ifdef _WIN32
  GTEST_SKIP() << "a Wine prefix's drive links are followed only where there are no drive letters";
#endif
  // Neither spelling matches the disk, where the folder is "EA GAMES"; the second also ends in a
  // backslash, which doubles the separator before "Text".
  for (const std::string value : {"C:\\\\Program Files\\\\EA Games\\\\NFS HP2", "c:\\\\program files\\\\ea games\\\\nfs hp2\\\\"}) {
    SCOPED_TRACE(value);
    TWinePrefix prefix(value);
    WriteFileBytes(prefix.game / "TEXT/Text.Dbg", OffsetTableFile({"KEY"}));
    WriteFileBytes(prefix.game / "TEXT/Text.ENG", OffsetTableFile({"text"}));
    WriteFileBytes(prefix.game / "TEXT/unicodetext.eng", OffsetTableFile({"text"}, true));
    // Declared after the scratch tree, so it is destroyed first and the program never points at a
    // prefix already gone.
    const TProgramWinePrefix set(prefix.root.Str());
    const auto found = FindGame(std::nullopt);
    ASSERT_TRUE(found);
    EXPECT_EQ(ListLanguages(found->Dir), std::vector<std::string>{"ENG"});
    TTextTable table;
    LoadLanguage(table, found->Dir, "ENG", nullptr);
    EXPECT_EQ(table.Texts[0].Text, "text");
    table.Texts[0].Text = "neu";
    SaveLanguage(table, found->Dir, "ENG");
    // The existing files are replaced; no second "text.ENG" appears beside them.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prefix.game / "TEXT")) names.push_back(e.path().filename().string());
    // A directory iterator promises no order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Text.Dbg", "Text.ENG", "unicodetext.eng"}));
    EXPECT_EQ(ReadFileBytes(prefix.game / "TEXT/unicodetext.eng"), OffsetTableFile({"neu"}, true));
  }
}

TEST(WinePrefix, GivenFolderComesBeforeTheRegistry) {
  // Without a registry the first search must fail, so the later success can come only from the
  // given folder.
  TScratchDir empty;  // no system.reg at all
  const TProgramWinePrefix set(empty.Str());
  EXPECT_FALSE(FindGame(std::nullopt));
  TGameDir game;
  const auto found = FindGame(game.Dir());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Dir, game.Dir());
}

TEST(NativePath, MatchesNamesWithoutRegardToCase) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows opens the game's paths as they are, without regard to case itself";
#endif
  TScratchDir dir;
  fs::create_directories(dir.Path() / "Game/TEXT");
  for (const char* name : {"text.eng", "TEXT.ENG", "Text.Ger"}) WriteFileBytes(dir.Path() / "Game/TEXT" / name, "");
  const std::string root = dir.Str();
  struct TCase {
    std::string path, want;
  };
  // For "text.Eng" no name matches exactly, but text.eng and TEXT.ENG both do without regard to
  // case. Capitals sort before small letters, so TEXT.ENG is taken.
  const std::vector<TCase> cases = {
      {root + "\\game\\text\\text.eng", root + "/Game/TEXT/text.eng"},    // exact name wins
      {root + "\\GAME\\Text\\text.Eng", root + "/Game/TEXT/TEXT.ENG"},    // else the first in sorted order
      {root + "\\Game\\\\TEXT\\TEXT.GER", root + "/Game/TEXT/Text.Ger"},  // doubled separator
      {root + "/Game/TEXT/unicodeText.ENG", root + "/Game/TEXT/unicodeText.ENG"},  // new file keeps its name
  };
  for (const auto& c : cases) EXPECT_EQ(ToNativePath(c.path, ""), c.want);
}

TEST(ListLanguages, GivesCodesInWindowsListingOrder) {
  struct TCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> want;
  };
  // A code is the last three characters of the whole file name in capitals, not its extension:
  // "text.x" gives "T.X", and "text.xeng" gives the same "ENG" as "text.eng".
  const std::vector<TCase> cases = {
      {"keys and numbers skipped", {"text.dbg", "text.num", "text.ger", "text.eng"}, {"ENG", "GER"}},
      {"last three characters", {"text.eng.bak", "text.x", "text.fre"}, {"BAK", "FRE", "T.X"}},
      {"duplicates kept", {"text.eng", "text.xeng"}, {"ENG", "ENG"}},
      {"case-blind order", {"TEXT.spa", "text.ITA", "Text.fre"}, {"FRE", "ITA", "SPA"}},
      {"other names ignored", {"unicodeText.eng", "readme.txt", "texts.eng"}, {}},
      {"empty folder", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    for (const auto& f : c.files) game.Write(f, "");
    EXPECT_EQ(ListLanguages(game.Dir()), c.want);
  }
  TGameDir withFolder;
  // A folder whose name fits the pattern is listed like a file, and a missing game folder gives an
  // empty list instead of an exception.
  fs::create_directory(withFolder.TextDir() / "text.dir");
  EXPECT_EQ(ListLanguages(withFolder.Dir()), std::vector<std::string>{"DIR"});
  EXPECT_EQ(ListLanguages(withFolder.Dir() + "/missing"), std::vector<std::string>{});
}

TEST(Paths, AreBuiltFromTheFolderAsTheRegistryHoldsIt) {
  // The separator is added even after a folder that ends in one; ToNativePath accepts the doubled
  // one.
  EXPECT_EQ(KeysFilePath("C:\\NFS\\"), "C:\\NFS\\\\Text\\text.dbg");
  EXPECT_EQ(LanguageFilePath("C:\\NFS", "ENG"), "C:\\NFS\\Text\\text.ENG");
  EXPECT_EQ(WideLanguageFilePath("", "GER"), "\\Text\\unicodeText.GER");
  EXPECT_EQ(ListingPattern("X"), "X\\Text\\text.*");
}

TEST(LanguageCode, RefusesNamesThatLeaveTheTextFolder) {
  TGameDir game;
  // The keys and a matching language are in place, so a refusal below is not due to an incomplete
  // game.
  game.WriteLanguage("ENG", {"a"}, {"b"});
  for (const std::string code : {"A\\B", "../", "..\\", "C:X"}) {
    SCOPED_TRACE(code);
    TTextTable table;
    EXPECT_THROW(LoadLanguage(table, game.Dir(), code, nullptr), EFileError);
    // The refused load left nothing to save, so the table gets one entry, as many as the game has
    // keys.
    table.TextCount = 1;
    EXPECT_THROW(SaveLanguage(table, game.Dir(), code), EFileError);
  }
  // The refused saves must leave neither a new file nor a temporary behind.
  EXPECT_EQ(game.Names(), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

}  // namespace
