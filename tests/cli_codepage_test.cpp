// The languages of other code pages through every exchange format and back,
// driven from outside as a translator into Polish or Russian would.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  return Run(VORLIX_CLI, args, env);
}

struct TLanguage {
  int CodePage;
  std::string Text;  // a made-up text of the language, in its code page
  std::string Utf8;  // the same in UTF-8
};

// One made-up text for each code page.
const std::vector<TLanguage> Languages = {
    {1250, "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1", "Zażółć gęślą jaźń"},
    {1250, "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2", "Příliš žluťoučký kůň"},
    {1251, "\xc3\xee\xed\xea\xe0: \xef\xee\xeb\xe8\xf6\xe8\xff", "Гонка: полиция"},
    {1252, "Verfolgungsjagd \xc4\x80", "Verfolgungsjagd Ä€"},
    {1253, "\xca\xe1\xf4\xe1\xe4\xdf\xf9\xee\xe7", "Καταδίωξη"},
    {1254, "Yar\xfd\xfe \xfe\xf0\xdd", "Yarış şğİ"},
    {1255, "\xee\xf8\xe5\xf5", "מרוץ"},
    {1256, "\xd3\xc8\xc7\xde", "سباق"},
    {1257, "Lenktyn\xeb\x73 \xe0\xe8\xe6", "Lenktynės ąčę"},
    {1258, "\xd0ua xe", "Đua xe"},
    {874, "\xe1\xa2\xe8\xa7\xc3\xb6", "แข่งรถ"},
};

const std::vector<std::string> Keys = {"race.title", "all.bytes", "menu.quit"};

// A game whose POL holds `texts`, beside an English reference.
void MakeGame(const TGameDir& game, const std::vector<std::string>& texts) {
  game.WriteLanguage("ENG", Keys, {"Pursuit", "All", "Quit"});
  game.WriteLanguage("POL", Keys, texts);
}

}  // namespace

// Every byte 1..255 and a text of the language leave through each format in
// the language's code page and arrive in a game that held other texts, byte
// for byte.
TEST(CliCodePage, EveryCodePageThroughEveryFormatAndBack) {
  for (const auto& lang : Languages) {
    for (const std::string format : {"csv", "po", "xlsx", "xlf"}) {
      const std::string cp = std::to_string(lang.CodePage);
      SCOPED_TRACE(cp + " " + format + " " + lang.Utf8);
      const std::vector<std::string> texts = {lang.Text, AllBytes(), "Koniec"};
      TGameDir source;
      MakeGame(source, texts);
      TScratchDir dir;
      const std::string file = dir.Str() + "/pol." + format;
      std::vector<std::string> exportArgs = {"--install-dir", source.Dir(), "--codepage", cp, "export", "POL", "-o", file};
      if (format == "po" || format == "xlf") exportArgs.insert(exportArgs.end(), {"--source", "ENG"});
      const auto ex = Cli(exportArgs);
      ASSERT_EQ(ex.Status, 0) << ex.Err;
      if (format != "xlsx") {
        EXPECT_NE(ReadFileBytes(file).find(lang.Utf8), std::string::npos);
      }

      TGameDir target;
      MakeGame(target, {"alt", "alt", "alt"});
      // The option after the command word, as any other. AllBytes brings '%' signs ENG's text lacks: --force.
      const auto im =
          Cli({"--install-dir", target.Dir(), "import", "POL", file, "--codepage", cp, "--ignore-start", "--force"});
      ASSERT_EQ(im.Status, 0) << im.Err;
      EXPECT_EQ(target.Read("text.POL"), source.Read("text.POL"));
      EXPECT_EQ(target.Read("unicodeText.POL"), source.Read("unicodeText.POL"));
    }
  }
}

// Without --codepage the locale decides, as Wine decides a Windows program's
// ANSI code page: Polish letters for LANG=pl_PL, Russian ones for ru_RU.
// The Windows build takes Wine's choice, which a Wine process makes at its
// start from the Unix side's locale: tests/windows/wine_codepage_test.sh.
#ifndef _WIN32
TEST(CliCodePage, TheLocaleChoosesWithoutTheOption) {
  struct TCase {
    std::vector<std::string> Env;
    std::string Bytes;
    std::string Utf8;
  };
  const std::vector<TCase> cases = {
      {{"LANG=pl_PL.UTF-8"}, "\xb9\xea", "ąę"},
      {{"LANG=ru_RU.UTF-8"}, "\xb9\xea", "№к"},
      {{"LANG=de_DE.UTF-8", "LC_ALL=ru_RU.UTF-8"}, "\xcf\xee", "По"},
      {{"LANG=C.UTF-8"}, "\xb9\xea", "¹ê"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Env.front());
    TGameDir game;
    MakeGame(game, {c.Bytes, "", ""});
    const auto r = Cli({"--install-dir", game.Dir(), "export", "POL"}, c.Env);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("race.title," + c.Utf8 + ","), std::string::npos) << r.Out;
  }
}

// Folder names are in the system's code page too, as a Windows program's
// A-functions take them: a Polish or Russian player's game folder is found,
// and only a name the code page cannot hold is refused, naming the code page.
TEST(CliCodePage, TheGameFolderIsNamedInTheSystemsCodePage) {
  struct TCase {
    std::string Lang;
    std::string Folder;
    std::string Refused;  // the message, empty when the folder is taken
  };
  const std::vector<TCase> cases = {
      {"LANG=pl_PL.UTF-8", "Wyścigi Pościg", ""},
      {"LANG=ru_RU.UTF-8", "Игры", ""},
      {"LANG=C.UTF-8", "Spiele Bär", ""},
      {"LANG=C.UTF-8", "Игры", "lässt sich nicht in Windows-1252 darstellen"},
      {"LANG=ru_RU.UTF-8", "Wyścigi", "lässt sich nicht in Windows-1251 darstellen"},
  };
  TGameDir game;
  MakeGame(game, {"Po\x9c" "cig", "", ""});  // "Pościg" in Windows-1250
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lang + " " + c.Folder);
    TScratchDir dir;
    const std::filesystem::path folder = dir.Path() / std::filesystem::u8path(c.Folder);
    std::filesystem::copy(game.Dir(), folder, std::filesystem::copy_options::recursive);
    const auto r = Cli({"--install-dir", folder.string(), "--codepage", "1250", "export", "POL", "-o",
                        (folder / "Übersetzung.csv").string()},
                       {c.Lang});
    if (c.Refused.empty()) {
      ASSERT_EQ(r.Status, 0) << r.Err;
      EXPECT_NE(ReadFileBytes(folder / "Übersetzung.csv").find("race.title,Pościg,"), std::string::npos);
    } else {
      EXPECT_EQ(r.Status, 1) << r.Err;
      EXPECT_NE(r.Err.find("Der Ordner \"" + folder.string() + "\" " + c.Refused), std::string::npos) << r.Err;
    }
  }
}
#endif

// A PO file or workbook records the code page it was written in; read in
// another, its bytes would become other letters, so import refuses it and
// names both. A file that records none (another program's) is taken.
TEST(CliCodePage, ImportRefusesAFileOfAnotherCodePage) {
  for (const std::string format : {"po", "xlsx"}) {
    SCOPED_TRACE(format);
    TGameDir game;
    MakeGame(game, {"\xcf\xee", "", ""});
    TScratchDir dir;
    const std::string file = dir.Str() + "/pol." + format;
    ASSERT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1251", "export", "POL", "-o", file, "--source", "ENG"}).Status, 0);
    const std::string before = game.Read("text.POL");
    const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", file});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("in Windows-1251 exportiert, eingestellt ist Windows-1250"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("--codepage 1251"), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.POL"), before);
    // The dry run refuses alike.
    EXPECT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", file, "--dry-run"}).Status, 1);
  }
  // A PO file without the field, as translation tools write from scratch.
  TGameDir game;
  MakeGame(game, {"x", "", ""});
  TScratchDir dir;
  const std::string po = dir.Str() + "/pol.po";
  WriteFileBytes(po, "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "msgctxt \"race.title\"\nmsgid \"Pursuit\"\nmsgstr \"Po\xc5\x9b" "cig\"\n");
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", po});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(game.Load("POL")->Texts[0].Text, "Po\x9c" "cig");
}

TEST(CliCodePage, CharactersTheCodePageLacksAreRefusedNamingIt) {
  TGameDir game;
  MakeGame(game, {"x", "", ""});
  TScratchDir dir;
  const std::string csv = dir.Str() + "/pol.csv";
  WriteFileBytes(csv, "index,text\r\n0,\xc4\x85\r\n");  // ą
  const std::string before = game.Read("text.POL");
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "import", "POL", csv});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("pol.csv:2: Schlüssel \"race.title\": das Zeichen „ą“ (U+0105) lässt sich in Windows-1251 nicht darstellen"), std::string::npos)
      << r.Err;
  EXPECT_EQ(game.Read("text.POL"), before);
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", csv}).Status, 0);
  EXPECT_EQ(game.Load("POL")->Texts[0].Text, "\xb9");
}

// Excel on a Polish Windows saves "CSV" in Windows-1250.
TEST(CliCodePage, CsvInAnyWindowsCodePage) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Csv;
    std::string Want;  // the text in Windows-1250
  };
  const std::vector<TCase> cases = {
      {{"--encoding", "windows-1250"}, "index;text\r\n0;\xb9\xea\r\n", "\xb9\xea"},
      {{"--encoding", "cp1250"}, "index;text\r\n0;\xb9\xea\r\n", "\xb9\xea"},
      {{"--encoding", "1250"}, "index;text\r\n0;\xb9\xea\r\n", "\xb9\xea"},  // the number alone, as --codepage
      // A Czech file into a Polish game: both letters exist in 1250.
      {{"--encoding", "WINDOWS-1250"}, "index,text\r\n0,\x9e\r\n", "\x9e"},
      // Greek ANSI: only what Windows-1250 holds arrives; here an ASCII text.
      {{"--encoding", "windows-1253"}, "index,text\r\n0,abc\r\n", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    TGameDir game;
    MakeGame(game, {"x", "", ""});
    TScratchDir dir;
    const std::string csv = dir.Str() + "/pol.csv";
    WriteFileBytes(csv, c.Csv);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", csv};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const auto r = Cli(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(game.Load("POL")->Texts[0].Text, c.Want);
  }
  // Broken UTF-8 names the option of the code page in force.
  TGameDir game;
  MakeGame(game, {"x", "", ""});
  TScratchDir dir;
  const std::string csv = dir.Str() + "/pol.csv";
  WriteFileBytes(csv, "index,text\r\n0,\xb9\r\n");
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", csv});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("--encoding windows-1250"), std::string::npos) << r.Err;
}

TEST(CliCodePage, MessagesShowTextsInTheCodePage) {
  TGameDir game;
  MakeGame(game, {"\xcf\xee\xe3\xee\xed\xff", "", ""});
  TScratchDir dir;
  const std::string csv = dir.Str() + "/pol.csv";
  WriteFileBytes(csv, "index,text\r\n0,Гонка\r\n");
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "import", "POL", csv, "--dry-run"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("0 race.title: \"Погоня\" → \"Гонка\""), std::string::npos) << r.Out;
}

TEST(CliCodePage, UnknownCodePagesAreWrongUse) {
  TGameDir game;
  MakeGame(game, {"x", "", ""});
  for (const std::string bad : {"65001", "932", "latin2", ""}) {
    SCOPED_TRACE(bad);
    const auto r = Cli({"--install-dir", game.Dir(), "--codepage", bad, "export", "POL"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("Unbekannte Codepage \"" + bad + "\" (möglich: 874, 1250 bis 1258)"), std::string::npos) << r.Err;
  }
  const auto r = Cli({"--install-dir", game.Dir(), "import", "POL", "x.csv", "--encoding", "windows-1249"});
  EXPECT_EQ(r.Status, 2);
  EXPECT_NE(r.Err.find("windows-1250 bis windows-1258"), std::string::npos) << r.Err;
}

// check names each text byte the code page in force leaves undefined, as a
// hint: in Windows-1250 0x81 and 0x98 are holes, in Windows-1251 only 0x98.
TEST(CliCodePage, CheckHintsAtBytesTheCodePageLeavesUndefined) {
  TGameDir game;
  MakeGame(game, {"a\x81" "b", "ok", "\x98"});
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "check", "POL"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("Hinweise zur Codepage Windows-1250 (Bytes, die Windows nicht belegt):\n"
                       "POL 0 race.title: Byte 0x81 an Stelle 2 ist in Windows-1250 nicht belegt\n"
                       "POL 2 menu.quit: Byte 0x98 an Stelle 1 ist in Windows-1250 nicht belegt\n"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("Keine Probleme gefunden, 2 Hinweise"), std::string::npos) << r.Out;
  EXPECT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1250", "check", "POL", "--strict"}).Status, 3);

  const auto cyrillic = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "check", "POL"});
  EXPECT_EQ(cyrillic.Out.find("0x81"), std::string::npos) << cyrillic.Out;
  EXPECT_NE(cyrillic.Out.find("POL 2 menu.quit: Byte 0x98 an Stelle 1 ist in Windows-1251 nicht belegt"),
            std::string::npos)
      << cyrillic.Out;
  // ENG's texts are ASCII: nothing to say about them.
  EXPECT_EQ(cyrillic.Out.find("ENG 0"), std::string::npos) << cyrillic.Out;
}

// The texts and keys check shows are in the code page in force.
TEST(CliCodePage, CheckQuotesTextsInTheCodePage) {
  TGameDir game;
  const std::vector<std::string> keys = {"a", "\xea\xeb\xfe\xf7", "c"};  // ключ
  game.WriteLanguage("ENG", keys, {"Quit", "Quit", "%d laps"});
  game.WriteLanguage("RUS", keys, {"\xc2\xfb\xf5\xee\xe4", "\xc2\xfb\xe9\xf2\xe8", "\xea\xf0\xf3\xe3\xe8"});
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "check", "RUS"});
  EXPECT_EQ(r.Status, 3) << r.Err;
  EXPECT_NE(r.Out.find("RUS 0 a: \"Выход\"\n  RUS 1 ключ: \"Выйти\""), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("RUS 2 c: Platzhalter keine, in ENG aber %d"), std::string::npos) << r.Out;
}

// replace takes SEARCH and REPLACEMENT in the code page in force.
TEST(CliCodePage, ReplaceInTheCodePage) {
  TGameDir game;
  MakeGame(game, {"Za\xbf\xf3\xb3\xe6", "x", "y"});
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "replace", "POL", "żółć", "źółć"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(game.Load("POL")->Texts[0].Text, "Za\x9f\xf3\xb3\xe6");
  const auto refused = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "replace", "POL", "x", "Ж"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("lässt sich in Windows-1250 nicht darstellen"), std::string::npos) << refused.Err;
}
