// Each language in its own code page: a Russian run reads the English
// reference and context in Windows-1252, as the game keeps them, writes an
// English import as 1252 bytes, and --codepage CODE=N names another.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include "codepage/codepage.h"
#include "workbook/workbook.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

const std::vector<std::string> Keys = {"price", "cafe", "same"};
// Windows-1252: "€" is 0x80 ("Ђ" in 1251), "é" 0xE9 ("й" in 1251), "ê" 0xEA ("ę" in 1250).
const std::vector<std::string> Eng = {"Preis: 5 \x80", "Caf\xe9 cr\xeame", "Same"};
const std::vector<std::string> Fra = {"Prix : 5 \x80", "Caf\xe9", "Same"};
// Windows-1251: "Цена", "Кафе".
const std::vector<std::string> Rus = {"\xd6\xe5\xed\xe0", "\xca\xe0\xf4\xe5", "Same"};

void MakeGame(const TGameDir& game) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("FRA", Keys, Fra);
  game.WriteLanguage("RUS", Keys, Rus);
}

// The cells of a workbook's first sheet, one line each.
std::string WorkbookCells(const std::string& bytes) {
  std::string cells;
  const auto contents =
      vorlix::formats::ReadWorkbook(bytes, vorlix::formats::TWorkbookKind::Xlsx, *vorlix::TCodePage::Find(1251));
  for (const auto& record : contents.Records)
    for (const auto& field : record.Fields) cells += field + "\n";
  return cells;
}

}  // namespace

// RUS exported in a Russian run with ENG (and FRA) as reference and context:
// every format shows "€" and "é" as they are, the Russian texts in 1251, and
// records the code page of RUS itself.
TEST(CliLanguageCodePages, EveryExportShowsTheWesternLanguagesInTheirOwnLetters) {
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    std::string file;
    std::vector<std::string> want;
    std::vector<std::string> notWant = {"Ђ", "Кафй", "Cafй"};
  };
  const std::vector<TCase> cases = {
      {"PO, ENG as source", {"--source", "ENG"}, "rus.po",
       {"msgid \"Preis: 5 €\"\nmsgstr \"Цена\"", "msgid \"Café crême\"\nmsgstr \"Кафе\"", "X-Vorlix-Codepage: 1251\\n"}},
      {"PO, ENG as context", {"--source", "FRA", "--context", "ENG"}, "rus.po",
       {"#. ENG: Preis: 5 €\n", "#. ENG: Café crême\n", "msgid \"Prix : 5 €\"\nmsgstr \"Цена\""}},
      {"POT, ENG as context", {"--context", "ENG"}, "rus.pot", {"#. ENG: Preis: 5 €\n", "msgid \"Кафе\""}},
      {"XLIFF, ENG as source", {}, "rus.xlf",
       {"<source>Preis: 5 €</source>\n<target state=\"translated\">Цена</target>", "vorlix-start: RUS 1251 "}},
      {"XLIFF, ENG as context", {"--source", "FRA", "--context", "ENG"}, "rus.xlf",
       {"<source>Café</source>", "<note from=\"ENG\">Café crême</note>"}},
      {"CSV, ENG as context", {"--context", "ENG"}, "rus.csv",
       {"index,key,text,ENG,start\r\n0,price,Цена,Preis: 5 €,", "1,cafe,Кафе,Café crême,"}},
      {"workbook, ENG as source, FRA as context", {"--source", "ENG", "--context", "FRA"}, "rus.xlsx",
       {"Цена\nPreis: 5 €\n\nPrix : 5 €\n", "Кафе\nCafé crême\n\nCafé\n"}},
      {"ENG=1250 overrides the Western rule", {"--codepage", "ENG=1250", "--context", "ENG"}, "rus.csv",
       {"Café cręme"}, {"crême"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    TScratchDir dir;
    const std::string path = dir.Str() + "/" + c.file;
    std::vector<std::string> args = {"--install-dir", game.Dir(), "--codepage", "1251", "export", "RUS", "-o", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::string bytes = ReadFileBytes(path);
    if (c.file.ends_with(".xlsx")) bytes = WorkbookCells(bytes);
    for (const auto& w : c.want) EXPECT_NE(bytes.find(w), std::string::npos) << w << "\nin:\n" << bytes;
    for (const auto& w : c.notWant) EXPECT_EQ(bytes.find(w), std::string::npos) << w << "\nin:\n" << bytes;
  }
}

// The language a command works on is in its own code page too: ENG exported
// in a Russian run records 1252 and comes back unchanged; an import into ENG
// writes exact 1252 bytes and refuses what 1252 lacks; a file of ENG read in
// another code page is refused, the advice naming ENG.
TEST(CliLanguageCodePages, AWesternLanguageIsReadAndWrittenInItsOwnCodePage) {
  TGameDir game;
  MakeGame(game);
  TScratchDir dir;
  const std::string po = dir.Str() + "/eng.po";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1251", "export", "ENG", "--source", "FRA", "-o", po}).Status, 0);
  const std::string text = ReadFileBytes(po);
  EXPECT_NE(text.find("X-Vorlix-Codepage: 1252\\n"), std::string::npos) << text;
  EXPECT_NE(text.find("msgstr \"Café crême\""), std::string::npos) << text;
  const std::string before = game.Read("text.ENG");
  const auto back = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "import", "ENG", po});
  EXPECT_EQ(back.Status, 0) << back.Err;
  EXPECT_EQ(back.Out.substr(0, back.Out.find('\n')), "0 Texte geändert.") << back.Out;
  const auto other = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "--codepage", "ENG=1250", "import", "ENG", po});
  EXPECT_EQ(other.Status, 1);
  EXPECT_NE(other.Err.find("die Datei wurde in Windows-1252 exportiert, eingestellt ist Windows-1250; mit --codepage "
                           "ENG=1252 einlesen"),
            std::string::npos)
      << other.Err;
  EXPECT_EQ(game.Read("text.ENG"), before);
  // RUS named apart from the run: the advice names it too, as --codepage 1250 would not reach it.
  const std::string rus = dir.Str() + "/rus.po";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1251", "export", "RUS", "--source", "ENG", "-o", rus}).Status,
            0);
  const auto named = Cli({"--install-dir", game.Dir(), "--codepage", "RUS=1250", "import", "RUS", rus});
  EXPECT_EQ(named.Status, 1);
  EXPECT_NE(named.Err.find("eingestellt ist Windows-1250; mit --codepage RUS=1251 einlesen"), std::string::npos)
      << named.Err;

  const auto refused = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "eng.csv", "index,key,text\n0,price,Цена\n",
                                   {"--codepage", "1251"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("„Ц“ (U+0426) lässt sich in Windows-1252 nicht darstellen"), std::string::npos)
      << refused.Err;
  EXPECT_EQ(game.Read("text.ENG"), before);

  const auto csv = RunImportOf(VORLIX_CLI, game.Dir(), "ENG", "eng.csv",
                               "index,key,text\n0,price,Preis: 7 €\n1,cafe,Thé\n", {"--codepage", "1251"});
  ASSERT_EQ(csv.Status, 0) << csv.Err;
  EXPECT_EQ(game.Read("text.ENG"), OffsetTableFile({"Preis: 7 \x80", "Th\xe9", "Same"}));
  EXPECT_EQ(game.Read("unicodeText.ENG"), OffsetTableFile({"Preis: 7 \x80", "Th\xe9", "Same"}, true));
  // RUS keeps the run's code page: "€" is 0x88 there.
  ASSERT_EQ(RunImportOf(VORLIX_CLI, game.Dir(), "RUS", "rus.csv", "index,key,text\n0,price,5 €\n", {"--codepage", "1251"})
                .Status,
            0);
  EXPECT_EQ(game.Load("RUS")->Texts[0].Text, "5 \x88");
}

// A file of another language is refused for its language before its code
// page; a translation begun from a template of ENG (as msginit and pot2po
// make it, with the template's header and code page) imports into RUS.
TEST(CliLanguageCodePages, OtherLanguagesAndTemplatesOfAnotherCodePage) {
  TGameDir game;
  MakeGame(game);
  TScratchDir dir;
  const std::string rus = dir.Str() + "/export.po", pot = dir.Str() + "/eng.pot";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1251", "export", "RUS", "--source", "ENG", "-o", rus}).Status, 0);
  const auto other = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "import", "ENG", rus});
  EXPECT_EQ(other.Status, 1);
  EXPECT_NE(other.Err.find("die Datei ist aus der Sprache RUS (X-Vorlix-Language im Kopf der PO-Datei), nicht aus ENG"),
            std::string::npos)
      << other.Err;

  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1251", "export", "ENG", "-o", pot}).Status, 0);
  std::string po = ReadFileBytes(pot);
  ASSERT_NE(po.find("X-Vorlix-Codepage: 1252\\n"), std::string::npos) << po;
  const std::string message = "msgid \"Preis: 5 €\"\nmsgstr \"\"";
  ASSERT_NE(po.find(message), std::string::npos) << po;
  po.replace(po.find(message), message.size(), "msgid \"Preis: 5 €\"\nmsgstr \"Цена: 5 €\"");
  const std::string translated = dir.Str() + "/rus.po";
  WriteFileBytes(translated, po);
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "import", "RUS", translated});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(game.Load("RUS")->Texts[0].Text, "\xd6\xe5\xed\xe0: 5 \x88");
}

// check shows each language's texts and undefined bytes in its code page:
// byte 0x81 is undefined in 1252 (ENG) but "Ѓ" in 1251, 0x98 the other way
// round; a hint quotes the English text with its own letters.
TEST(CliLanguageCodePages, CheckShowsEachLanguageInItsCodePage) {
  TGameDir game;
  const std::vector<std::string> keys = {"a", "b", "c"};
  game.WriteLanguage("ENG", keys, {"Caf\xe9 \x80", "Caf\xe9 \x80", "x\x81"});
  game.WriteLanguage("RUS", keys, {"\xca\xe0\xf4\xe5", "\xc1\xe0\xf0", "y\x98"});
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "check"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  for (const std::string want : {
           "RUS: \"Café €\" aus ENG ist verschieden übersetzt (2 Einträge):\n  RUS 0 a: \"Кафе\"\n  RUS 1 b: \"Бар\"\n",
           "Hinweise zur Codepage Windows-1252 (Bytes, die Windows nicht belegt):\nENG 2 c: Byte 0x81 an Stelle 2 ist in "
           "Windows-1252 nicht belegt\n",
           "Hinweise zur Codepage Windows-1251 (Bytes, die Windows nicht belegt):\nRUS 2 c: Byte 0x98 an Stelle 2 ist in "
           "Windows-1251 nicht belegt\n"})
    EXPECT_NE(r.Out.find(want), std::string::npos) << want << "\nin:\n" << r.Out;
  const auto json = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "check", "RUS", "--format", "json"});
  EXPECT_NE(json.Out.find("\"text\": \"Кафе\""), std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"message\": \"\\\"Café €\\\" aus ENG"), std::string::npos) << json.Out;
}

// replace folds and writes ENG in 1252, and diff shows it so, in a Russian run.
TEST(CliLanguageCodePages, ReplaceAndDiffWorkInTheLanguagesCodePage) {
  TGameDir game;
  MakeGame(game);
  TGameDir other;
  MakeGame(other);
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "replace", "ENG", "-i", "CAFÉ CRÊME", "Thé €"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "1 Text geändert.\n");
  EXPECT_EQ(game.Load("ENG")->Texts[1].Text, "Th\xe9 \x80");
  const auto d = Cli({"--install-dir", game.Dir(), "--codepage", "1251", "diff", "ENG", "--against", other.Dir()});
  ASSERT_EQ(d.Status, 0) << d.Err;
  EXPECT_NE(d.Out.find("1,cafe,Thé €,"), std::string::npos) << d.Out;
}

// --codepage takes N for the run and CODE=N for a language, repeated; what
// it cannot take is wrong use (status 2) in German, before anything is read.
TEST(CliLanguageCodePages, CodePageOptionsItCannotTakeAreWrongUse) {
  TGameDir game;
  MakeGame(game);
  struct TCase {
    std::vector<std::string> given;
    std::string want;
  };
  const std::vector<TCase> cases = {
      {{"ENG=99"}, "vorlix-cli: Unbekannte Codepage \"99\" für ENG (möglich: 874, 1250 bis 1258)\n"},
      {{"ENG=iso-8859-2"}, "vorlix-cli: Unbekannte Codepage \"iso-8859-2\" für ENG (möglich: 874, 1250 bis 1258)\n"},
      {{"ENG="}, "vorlix-cli: Unbekannte Codepage \"\" für ENG (möglich: 874, 1250 bis 1258)\n"},
      {{"=1252"}, "vorlix-cli: --codepage =1252: vor \"=\" fehlt der Sprachcode (etwa ENG=1252)\n"},
      {{"1251", "1250"},
       "vorlix-cli: --codepage nennt die Codepage des Laufs zweimal (eine Zahl; für eine Sprache CODE=N)\n"},
      {{"ENG=1252", "eng=1250"}, "vorlix-cli: --codepage nennt die Codepage von eng zweimal\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    for (const auto& g : c.given) args.insert(args.end(), {"--codepage", g});
    args.insert(args.end(), {"export", "ENG"});
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err, c.want);
    EXPECT_EQ(r.Out, "");
  }
  // Each value takes one word: the command after it stays the command.
  const auto named = Cli({"--install-dir", game.Dir(), "--codepage", "ENG=cp1250", "--codepage", "1251", "export", "ENG"});
  EXPECT_EQ(named.Status, 0) << named.Err;
  EXPECT_NE(named.Out.find("1,cafe,Café cręme,"), std::string::npos) << named.Out;
}
