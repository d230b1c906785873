// Language codes come from file names, the installation folder from the
// registry or --install-dir. Whatever they hold (quotes, spaces, "..",
// bytes outside ASCII, very long names), loading, saving and listing touch
// nothing outside the game's Text folder.

#include "files/errors.h"
#include "install/installation.h"
#include "text/reader.h"
#include "tests/support/textfiles.h"
#include "text/writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>

using namespace vorlix;
using namespace vorlix::test;
namespace fs = std::filesystem;

namespace {

// Every entry below root outside `text`, with the bytes of each file.
std::map<std::string, std::string> Outside(const fs::path& root, const fs::path& text) {
  std::map<std::string, std::string> all;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == text) {
      it.disable_recursion_pending();
      continue;
    }
    const auto status = fs::symlink_status(it->path());
    all[it->path().string()] = fs::is_regular_file(status) ? ReadFileBytes(it->path()) : "<not a file>";
  }
  return all;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A scratch tree: the game in root/<gameName>, a decoy game beside it and
// files that must stay as they are.
struct TTree {
  TScratchDir root;
  fs::path game, text;
  explicit TTree(const std::string& gameName = "Game") {
    game = root.Path() / std::u8string(gameName.begin(), gameName.end());
    text = game / "Text";
    fs::create_directories(text);
    WriteFileBytes(text / "text.dbg", OffsetTableFile({"A", "B"}));
    WriteFileBytes(text / "text.ENG", OffsetTableFile({"eins", "zwei"}));
    WriteFileBytes(text / "unicodeText.ENG", OffsetTableFile({"eins", "zwei"}, true));
    fs::create_directories(root.Path() / "outside" / "Text");
    WriteFileBytes(root.Path() / "outside" / "victim.txt", "keep me");
    // Decoy languages with as many entries as the game's keys: a load that
    // strayed out of the Text folder would succeed on them.
    WriteFileBytes(root.Path() / "outside" / "Text" / "text.ENG", OffsetTableFile({"decoy", "decoy"}));
    WriteFileBytes(root.Path() / "text.ENG", OffsetTableFile({"decoy", "decoy"}));
  }
  std::map<std::string, std::string> Snapshot() const { return Outside(root.Path(), text); }
};

// A code the system cannot make a file name of (too long, or with letters a
// Windows name cannot hold), or, for a save, that its journal cannot record
// (a tab or a line break): such a code is refused as PathNotFound.
bool Unnameable(const std::string& code, bool saving) {
  if (code.size() > 200 || (saving && code.find_first_of("\t\n") != std::string::npos)) return true;
#ifdef _WIN32
  return code.find_first_of("*?\"<>|") != std::string::npos ||
         std::any_of(code.begin(), code.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
#else
  return false;
#endif
}

// How the load or the save of a language that is not there fails: a code
// that could lead out of the Text folder or names no file is refused as an
// invalid name; the empty code names "text.", which the trees here hold as a
// folder on this system (Windows drops the dot); any other is not found.
TErrorKind MissingKind(const std::string& code, bool saving) {
  if (!IsSafeLanguageCode(code) || Unnameable(code, saving)) return TErrorKind::PathNotFound;
#ifndef _WIN32
  if (code.empty()) return TErrorKind::AccessDenied;
#endif
  return TErrorKind::NotFound;
}

enum class TLanguage {
  Exists,
  Missing,
  Listed,  // a code taken from a file's name: its last three letters may name no file
};

// Loads `code`: a code that could lead out of the Text folder is refused; a
// language that exists loads from the Text folder; one that does not fails as
// MissingKind says.
void Load(const std::string& dir, const std::string& code, TLanguage language) {
  TTextTable table;
  try {
    LoadLanguage(table, dir, code, nullptr);
    EXPECT_NE(language, TLanguage::Missing) << "loaded";
    EXPECT_TRUE(IsSafeLanguageCode(code)) << "loaded";
    ASSERT_EQ(table.TextCount, 2);
    EXPECT_NE(table.Texts[0].Text, "decoy");
  } catch (const EFileError& e) {
    if (IsSafeLanguageCode(code)) {
      EXPECT_NE(language, TLanguage::Exists) << "not loaded: " << e.what();
    }
    EXPECT_EQ(e.Kind(), MissingKind(code, false)) << e.what();
  }
}

// Loads and then saves `code`: a code that could lead out of the Text folder,
// or that no file can be named after, is refused; any other saves.
void LoadAndSave(const std::string& dir, const std::string& code, TLanguage language) {
  Load(dir, code, language);
  TTextTable eng;
  LoadLanguage(eng, dir, "ENG", nullptr);
  eng.Texts[0].Text = "neu";
  const TErrorKind refusal = MissingKind(code, true);
  try {
    SaveLanguage(eng, dir, code);
    EXPECT_EQ(refusal, TErrorKind::NotFound) << "saved";
  } catch (const EFileError& e) {
    EXPECT_NE(refusal, TErrorKind::NotFound) << "not saved: " << e.what();
#ifdef _WIN32
    // Windows (and Wine) name an overlong temporary or journal in several ways.
    if (!IsSafeLanguageCode(code)) {
      EXPECT_EQ(e.Kind(), refusal) << e.what();
    }
#else
    EXPECT_EQ(e.Kind(), refusal) << e.what();
#endif
  }
}

struct TCodeCase {
  const char* name;
  std::string code;
};

class HostileCode : public testing::TestWithParam<TCodeCase> {};

TEST_P(HostileCode, TouchesNothingOutsideTheTextFolder) {
  TTree tree;
#ifndef _WIN32
  // A folder "text." makes "text." + "/../.." a way out of the Text folder.
  // Windows drops a name's last dot, and resolves ".." without any folder.
  fs::create_directory(tree.text / "text.");
#endif
  const auto before = tree.Snapshot();
  LoadAndSave(tree.game.string(), GetParam().code, TLanguage::Missing);
  EXPECT_EQ(tree.Snapshot(), before);
  for (const auto& name : NamesIn(tree.text)) {
#ifdef _WIN32
    // Windows drops a name's last dots: the files of the language ".." are "text" and "unicodeText".
    if (name == "text" || name == "unicodeText") continue;
#endif
    EXPECT_TRUE(name.rfind("text.", 0) == 0 || name.rfind("unicodeText.", 0) == 0) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, HostileCode,
    testing::Values(TCodeCase{"slashes_up", "/../../outside/victim.txt"},
                    TCodeCase{"backslashes_up", "\\..\\..\\outside\\victim.txt"},
                    TCodeCase{"drive", "C:\\outside"}, TCodeCase{"zero_byte", std::string("ENG\0/../../x", 12)},
                    TCodeCase{"dots", ".."}, TCodeCase{"quotes", "\"E'"}, TCodeCase{"spaces", " E G "},
                    TCodeCase{"cp1252_letters", "\xc4\xd6\xdc"}, TCodeCase{"unassigned_cp1252", "\x81\x8d\x8f"},
                    TCodeCase{"very_long", std::string(300, 'E')}, TCodeCase{"wildcards", "*?"},
                    TCodeCase{"empty", ""}, TCodeCase{"line_break", "E\nG"},
                    TCodeCase{"up_to_decoy", "/../../../text.ENG"},
                    TCodeCase{"backslashes_up_to_decoy", "\\..\\..\\..\\outside\\Text\\text.ENG"},
                    TCodeCase{"drive_relative_decoy", "/../../../outside/Text/text.ENG"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TDirCase {
  const char* name;
  std::string folder;  // the game's folder as this file system names it (UTF-8)
  std::string spelled;  // the installation folder as the program holds it, relative to the scratch root
};

class HostileInstallDir : public testing::TestWithParam<TDirCase> {};

#ifdef _WIN32
// Windows' file functions for Windows-1252 names take paths of at most 260
// characters (MAX_PATH), the scratch folder and the temporaries included.
constexpr std::size_t LongName = 150;
#else
constexpr std::size_t LongName = 200;
#endif

TEST_P(HostileInstallDir, LoadsListsAndSavesInsideTheTextFolderOnly) {
  const auto& c = GetParam();
#ifdef _WIN32
  if (c.folder.find('"') != std::string::npos || c.folder.back() == ' ' || c.folder.back() == '.')
    GTEST_SKIP() << "Windows names hold no \" and end in neither a space nor a dot";
#endif
  TTree tree(c.folder);
  const std::string dir = tree.root.Str() + c.spelled;
  const auto before = tree.Snapshot();

  EXPECT_EQ(ListLanguages(dir), (std::vector<std::string>{"ENG"}));
  TTextTable table;
  LoadLanguage(table, dir, "ENG", nullptr);
  ASSERT_EQ(table.TextCount, 2);
  table.Texts[1].Text = "neu";
  SaveLanguage(table, dir, "ENG");

  EXPECT_EQ(tree.Snapshot(), before);
  EXPECT_EQ(NamesIn(tree.text), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
  EXPECT_EQ(ReadFileBytes(tree.text / "text.ENG"), OffsetTableFile({"eins", "neu"}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, HostileInstallDir,
    testing::Values(TDirCase{"quotes", "Need For Speed \"HP2\" it's", "/Need For Speed \"HP2\" it's"},
                    TDirCase{"spaces", "  two  spaces  ", "/  two  spaces  "},
                    TDirCase{"dot_dot_inside", "Game", "/outside/../Game"},
                    TDirCase{"dot_dot_backslashes", "Game", "\\outside\\..\\Game\\"},
                    TDirCase{"three_dots", "...", "/..."},
                    TDirCase{"cp1252_umlauts", "Spiele \xc3\xa4\xc3\xb6\xc3\xbc", "/Spiele \xe4\xf6\xfc"},
                    TDirCase{"other_case", "GameDir", "/gamedir"},
                    TDirCase{"doubled_separators", "Game", "//Game\\\\"},
                    TDirCase{"very_long", std::string(LongName, 'L'), "/" + std::string(LongName, 'L')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileInstallDir, ZeroByteCutsNoPathShort) {
  // A damaged registry can hold a zero byte inside the folder; the system
  // would read the path only up to it, which names a file beside the game.
  TTree tree;
  const auto before = tree.Snapshot();
  for (const std::string& spelled : {std::string("/victim\0", 8), std::string("/outside/victim.txt\0", 20),
                                    std::string("/Game/Text/text.ENG\0x", 21),
                                    std::string("/Game/Text\0", 11)}) {
    SCOPED_TRACE(spelled.c_str());
    const std::string dir = tree.root.Str() + spelled;
    EXPECT_TRUE(ListLanguages(dir).empty());
    TTextTable table;
    EXPECT_THROW(LoadLanguage(table, dir, "ENG", nullptr), EFileError);
    TTextTable eng;
    LoadLanguage(eng, tree.game.string(), "ENG", nullptr);
    EXPECT_THROW(SaveLanguage(eng, dir, "ENG"), EFileError);
  }
  EXPECT_EQ(tree.Snapshot(), before);
  EXPECT_EQ(NamesIn(tree.text), (std::vector<std::string>{"text.ENG", "text.dbg", "unicodeText.ENG"}));
}

TEST(HostileFileNames, ListedCodesStayInsideTheTextFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "the names are ones Windows does not allow";
#endif
  TTree tree;
  // Names this file system allows but Windows would not, and the like.
  const std::vector<std::string> names = {"text.\\..", "text.x:..", "text. ..", "text.\"'\"",
                                          "text.\xc3\xa4\xc3\xb6\xc3\xbc", "text.\xff\xfe\xfd",
                                          "text." + std::string(240, 'e')};
  for (const auto& n : names) WriteFileBytes(tree.text / n, OffsetTableFile({"x", "y"}));
  const auto before = tree.Snapshot();
  const auto codes = ListLanguages(tree.game.string());
  EXPECT_EQ(codes.size(), names.size() + 1);
  for (const auto& code : codes) {
    SCOPED_TRACE(code);
    EXPECT_LE(code.size(), 3u);
    LoadAndSave(tree.game.string(), code, TLanguage::Listed);
  }
  EXPECT_EQ(tree.Snapshot(), before);
}

}  // namespace
