// XLIFF export and import through the real CLI: every byte back, and the
// refusals of what a CAT tool or a stranger may hand over.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// VORLIX_CLI is a macro with the path of the built program, so these tests judge it from outside:
// by exit status, standard output, standard error and the files it leaves.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// Keys, Eng and Ger run in parallel: position n in each is entry n, so all three must stay the
// same length. The keys are awkward on purpose: "dup" stands twice and one key is empty, so a key
// alone does not name an entry, and the last one needs escaping inside an XML attribute.
const std::vector<std::string> Keys = {"menu.start", "dup", "dup", "", "all", "empty", "mixed", "a&<\"b"};
const std::vector<std::string> Eng = {"Start", "one", "two\r\n", "no key", AllBytes(), "Empty", "x\r\ny\nz", "q"};
// "\x84" and "eins" are separate literals because a hex escape takes every hex digit that follows,
// and "e" is one. Entry 5 is empty where ENG has a text, and entry 6 mixes CRLF, LF and a final
// lone CR, which an XML parser would turn into LF unless it is escaped.
const std::vector<std::string> Ger = {"Los", "\x84" "eins\x93", "zwei\r\n", "kein", AllBytes(), "", "x\r\ny\nz\r", "<&>"};

void MakeGame(const TGameDir& game) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
}

// The arguments go in unescaped, so a case can pass entities or markup of its own. The closing
// newline puts each unit on its own line, which the line numbers in the expected errors count on.
// The default source "s" lets a case repeat the source simply by giving "s" as the target.
std::string Unit(const std::string& id, const std::string& target, const std::string& state = "translated",
                 const std::string& source = "s") {
  return "<trans-unit id=\"" + id + "\"><source>" + source + "</source><target state=\"" + state + "\">" + target +
         "</target></trans-unit>\n";
}

std::string Doc(const std::string& units) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
         "<file original=\"text.GER\" datatype=\"plaintext\" source-language=\"en\"><body>\n" +
         units + "</body></file></xliff>\n";
}

TEST(CliXliff, ExportThenImportChangesNoByte) {
  // With GER as its own source each target equals its source, so an unchanged text and a missing
  // translation look alike in the file. The game must still come back byte for byte.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--source", "GER"}, {"--context", "all"}}) {
    TGameDir game;
    MakeGame(game);
    const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
    TScratchDir dir;
    const auto [ex, im] = RunExportThenImport(VORLIX_CLI, game.Dir(), "GER", dir.Str() + "/ger.xliff", extra);
    ASSERT_EQ(ex.Status, 0) << ex.Err;
    ASSERT_EQ(im.Status, 0) << im.Err;
    // Only the first line is compared, because units passed over as untranslated add a second line
    // to the summary.
    EXPECT_EQ(im.Out.substr(0, im.Out.find('\n')), "0 Texte geändert.");
    EXPECT_EQ(game.Read("text.GER"), before8);
    EXPECT_EQ(game.Read("unicodeText.GER"), before16);
  }
}

TEST(CliXliff, ImportsEveryByteThroughAFullTranslation) {
  TGameDir game;
  MakeGame(game);
  TScratchDir dir;
  const std::string xlf = dir.Str() + "/eng.xlf";
  // ENG's texts as the targets, GER's as the sources: imported into GER, they make it ENG.
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "ENG", "--source", "GER", "-o", xlf}).Status, 0);
  // The file records ENG as its language, so importing it into GER needs --language ENG as
  // confirmation. A confirmed import takes every text, even those the file never changed, and that
  // is what makes the two languages equal afterwards.
  const auto r = Cli({"--install-dir", game.Dir(), "import", "GER", xlf, "--language", "ENG"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(game.Read("text.GER"), game.Read("text.ENG"));
  EXPECT_EQ(game.Read("unicodeText.GER"), game.Read("unicodeText.ENG"));
}

TEST(CliXliff, WritesUnitsAsDocumented) {
  TGameDir game;
  // Entry "k" has 7 characters in either language when the break is left out (2 + 5 in ENG, 5 + 2
  // in GER), which is the 7 expected in maxwidth and in the length note. Its CRLF is expected as a
  // plain LF. "same" has equal texts in both languages, so it must count as still to be
  // translated.
  game.WriteLanguage("ENG", {"k", "e", "same"}, {"Hi\r\nthere", "Empty", "OK"});
  game.WriteLanguage("GER", {"k", "e", "same"}, {"Hallo\r\nda", "", "OK"});
  // No output file is given, so there is no extension to tell the format and the document arrives
  // on standard output.
  const auto r = Cli({"--install-dir", game.Dir(), "export", "GER", "--format", "xliff"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const char* want : {
           "<file original=\"text.GER\" datatype=\"plaintext\" source-language=\"en\" target-language=\"de\">",
           "<trans-unit id=\"k\" resname=\"k\" approved=\"yes\" maxwidth=\"7\" size-unit=\"char\" xml:space=\"preserve\">\n"
           "<source>Hi\nthere</source>\n<target state=\"translated\">Hallo\nda</target>\n",
           // An empty target would be passed over by OmegaT: the source stands in.
           "<source>Empty</source>\n<target state=\"needs-translation\">Empty</target>",
           "<source>OK</source>\n<target state=\"needs-translation\">OK</target>",
           "<note from=\"vorlix-cli\">Länge: höchstens 7 Zeichen, 2 Zeilen</note>",
       })
    EXPECT_NE(r.Out.find(want), std::string::npos) << want << "\nin:\n" << r.Out;
}

TEST(CliXliff, StatesAndOnlyTranslated) {
  struct TCase {
    const char* name;
    std::string units;
    bool onlyTranslated;
    // What entry 1 (key "b") must hold afterwards. It starts as "B", so "B" here means that the
    // unit was passed over.
    std::string wantGer1;
    std::string wantOut;
  };
  // The state decides in two situations. With --only-translated an unfinished unit is passed over;
  // and a target equal to its source counts as missing when the state is needs-translation, but is
  // taken when it is translated. An empty target counts as missing even though its state says
  // translated.
  const std::vector<TCase> cases = {
      {"translated", Unit("b", "neu"), false, "neu", "1 Text geändert.\n" + NoStartLine},
      {"not done, taken by default", Unit("b", "neu", "needs-review-translation"), false, "neu", "1 Text geändert.\n" + NoStartLine},
      {"not done, passed over", Unit("b", "neu", "needs-review-translation"), true, "B",
       "0 Texte geändert.\nÜbergangen: 0 ohne Übersetzung, 1 nicht fertig (state).\n"},
      {"source repeated, not done", Unit("b", "s", "needs-translation"), false, "B",
       "0 Texte geändert.\nÜbergangen: 1 ohne Übersetzung.\n"},
      {"source repeated, translated", Unit("b", "s", "translated"), false, "s", "1 Text geändert.\n" + NoStartLine},
      {"empty target", Unit("b", ""), false, "B", "0 Texte geändert.\nÜbergangen: 1 ohne Übersetzung.\n"},
      {"no target", "<trans-unit id=\"b\"><source>s</source></trans-unit>", false, "B",
       "0 Texte geändert.\nÜbergangen: 1 ohne Übersetzung.\n"},
      {"namespace prefix and entities", "<x:trans-unit xmlns:x=\"urn:oasis:names:tc:xliff:document:1.2\" id=\"b\">"
       "<x:source>s</x:source><x:target>&lt;&#x263A;&amp;&#13;</x:target></x:trans-unit>", false, "<\xE2\x98\xBA&\r",
       "1 Text geändert.\n" + NoStartLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("GER", {"a", "b"}, {"A", "B"});
    TScratchDir dir;
    const std::string xlf = dir.Str() + "/in.xlf";
    WriteFileBytes(xlf, Doc(c.units));
    std::vector<std::string> args = {"--install-dir", game.Dir(), "import", "GER", xlf};
    if (c.onlyTranslated) args.push_back("--only-translated");
    const auto r = Cli(args);
    // The byte 0xE2 in the wanted text picks out the one case that must fail. Its target decodes
    // to "<", U+263A, "&" and CR, so an error naming U+263A also proves that the prefixed elements
    // were recognised and the entities decoded. The loop then moves on before the comparisons for
    // successful imports.
    if (c.wantGer1.find('\xE2') != std::string::npos) {  // U+263A is not in Windows-1252
      EXPECT_EQ(r.Status, 1);
      EXPECT_NE(r.Err.find("U+263A"), std::string::npos) << r.Err;
      continue;
    }
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, c.wantOut);
    EXPECT_EQ(game.Load("GER")->Texts[1].Text, c.wantGer1);
  }
}

TEST(CliXliff, RefusesHostileAndBrokenFilesWritingNothing) {
  struct TCase {
    const char* name;
    std::string bytes;
    // A piece of the error text, found anywhere in it. Pieces that begin with a colon and a number
    // pin the line that is blamed.
    std::string wantErr;
  };
  const std::string lol = "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
                          "<xliff version=\"1.2\"><file><body>" + Unit("b", "&b;") + "</body></file></xliff>";
  const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff SYSTEM \"file:///etc/passwd\">\n<xliff/>";
  // The 100 elements are never closed, yet the expected message is about depth. The limit of 64
  // therefore has to act while parsing, before the end of the input shows that the XML is
  // incomplete.
  std::string deep = "<xliff version=\"1.2\">";
  for (int i = 0; i < 100; ++i) deep += "<g>";
  std::string many;
  // One unit more than the 4096 allowed. All of them name entry "b", so the count has to be judged
  // before the check for repeated entries, or the second unit would already give a different
  // error.
  for (int i = 0; i < 4097; ++i) many += Unit("b", "x");
  // Some cases are cut to measure. The header is 182 bytes long, so "broken XML" at 200 bytes ends
  // inside the opening tag of the unit, after its id. In the code page case the euro sign exists
  // in Windows-1252, so the error must name only the second character.
  const std::vector<TCase> cases = {
      {"entities of its own", lol, ":2: eine Dokumenttyp-Deklaration (<!DOCTYPE>) ist nicht erlaubt"},
      {"external entity", external, ":2: eine Dokumenttyp-Deklaration"},
      {"undefined entity", Doc(Unit("b", "&nbsp;")), "fehlerhaftes XML: undefined entity"},
      {"broken XML", Doc(Unit("b", "x")).substr(0, 200), "fehlerhaftes XML"},
      {"not XLIFF", "<html><body/></html>", ":1: keine XLIFF-Datei (das äußerste Element ist <html>)"},
      {"XLIFF 2", "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\"/>", "XLIFF 2 wird nicht gelesen"},
      {"unknown entry", Doc(Unit("nope", "x")), ":4: unbekannter Eintrag \"nope\""},
      {"no id", Doc("<trans-unit><source>s</source><target>x</target></trans-unit>"), ":4: trans-unit ohne id"},
      {"key that does not match", Doc("<trans-unit id=\"b\" resname=\"a\"><source>s</source><target>x</target></trans-unit>"),
       ":4: Schlüssel \"a\" passt nicht zu Index 1"},
      {"entry twice", Doc(Unit("a", "x") + Unit("a", "y")), ":5: Schlüssel \"a\": Index 0 steht schon in Zeile 4"},
      {"markup in target", Doc(Unit("b", "a<g id=\"1\">b</g>")), ":4: <g> in <target> wird nicht unterstützt"},
      {"two targets", Doc("<trans-unit id=\"b\"><source>s</source><target>x</target><target>y</target></trans-unit>"),
       "mehr als ein <target>"},
      {"zero character", Doc(Unit("b", "a&#0;")), "fehlerhaftes XML"},
      {"deep nesting", deep, "tiefer als 64 Ebenen"},
      {"more units than entries", Doc(many), "mehr als 4096 trans-units"},
      {"not in the code page", Doc(Unit("b", "\xE2\x82\xAC\xE2\x98\xBA")), ":4: das Zeichen „☺“ (U+263A)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    game.WriteLanguage("GER", {"a", "b"}, {"A", "B"});
    const std::string before = game.Read("text.GER");
    TScratchDir dir;
    const std::string xlf = dir.Str() + "/in.xlf";
    WriteFileBytes(xlf, c.bytes);
    const auto r = Cli({"--install-dir", game.Dir(), "import", "GER", xlf});
    EXPECT_EQ(r.Status, 1) << r.Out;
    EXPECT_NE(r.Err.find(c.wantErr), std::string::npos) << r.Err;
    // The message must begin with the file's path, hence position 0 and not merely a match
    // somewhere.
    EXPECT_EQ(r.Err.find(dir.Str()), 0u) << r.Err;
    // A refused file must leave the game untouched, even where the refusal comes only at a later
    // unit, as with "entry twice".
    EXPECT_EQ(game.Read("text.GER"), before);
  }
}

// Each unit records the language, the code page and the text it started
// from: a file of another language or code page is refused, whatever its
// name, and only what the translator changed is taken.
TEST(CliXliff, RecordsLanguageCodePageAndStart) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b"}, {"Lap", "Quit"});
  // In Windows-1250 the bytes 0xB9 and 0xBF are the letters ą and ż. Windows-1252 reads them as
  // other characters, so a mix-up of the code pages would change the text.
  game.WriteLanguage("POL", {"a", "b"}, {"Okr\xb9\xbf" "enie", "Koniec"});
  game.WriteLanguage("GER", {"a", "b"}, {"Runde", "Ende"});
  TScratchDir dir;
  const std::string xlf = dir.Str() + "/export.xlf";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "--codepage", "1250", "export", "POL", "-o", xlf}).Status, 0);
  const std::string bytes = ReadFileBytes(xlf);
  EXPECT_NE(bytes.find("<note from=\"developer\">vorlix-start: POL 1250 "), std::string::npos) << bytes;
  struct TCase {
    const char* name;
    std::vector<std::string> args;
    // The status also chooses where `want` is looked for: in standard error when it is not 0,
    // otherwise as the first line of the summary.
    int status;
    std::string want;  // in the error, or the summary's first line
  };
  const std::vector<TCase> cases = {
      {"another language", {"--codepage", "1250", "import", "GER", xlf}, 1,
       "export.xlf: die Datei ist aus der Sprache POL (Notiz vorlix-start der XLIFF-Datei), nicht aus GER; nichts wurde "
       "gespeichert. Soll sie wirklich nach GER: --language POL"},
      {"another code page", {"--codepage", "1252", "import", "POL", xlf}, 1,
       "export.xlf:6: die Datei wurde in Windows-1250 exportiert, eingestellt ist Windows-1252; mit --codepage 1250 einlesen"},
      {"its own language", {"--codepage", "1250", "import", "POL", xlf}, 0, "0 Texte geändert."},
      // German is in Windows-1252 unless named: here it takes Polish letters.
      {"confirmed: every text taken",
       {"--codepage", "1250", "--codepage", "GER=1250", "import", "GER", xlf, "--language", "POL"}, 0,
       "2 Texte geändert."},
  };
  // The cases share one game and run in order. Only the last one changes a text, and the check of
  // GER after the loop reads its result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    if (c.status) EXPECT_NE(r.Err.find(c.want), std::string::npos) << r.Err;
    else EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), c.want) << r.Out;
  }
  EXPECT_EQ(game.Load("GER")->Texts[0].Text, "Okr\xb9\xbf" "enie");
  // The game changed a text since the export; the file did not: the game's text stays.
  game.WriteLanguage("POL", {"a", "b"}, {"Okr\xb9\xbf" "enie", "Wyj\x9c" "cie"});
  // The file and the game now differ from the export in different entries: the file changes entry
  // 0 to "Runda", the game has changed entry 1. The import must take the first and keep the
  // second.
  std::string edited = bytes;
  // The exported file is UTF-8, so the two Polish letters take two bytes each here, against one
  // each in the game's text.
  const std::string lap = "<target state=\"translated\">Okr\xc4\x85\xc5\xbc" "enie</target>";
  // Without this check a missing target would make replace() throw for an invalid position, which
  // says less than printing the document.
  ASSERT_NE(edited.find(lap), std::string::npos) << edited;
  edited.replace(edited.find(lap), lap.size(), "<target state=\"translated\">Runda</target>");
  WriteFileBytes(xlf, edited);
  const auto r = Cli({"--install-dir", game.Dir(), "--codepage", "1250", "import", "POL", xlf});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "1 Text geändert.\nIn der Datei nicht geändert, im Spiel inzwischen schon: 1 Eintrag behält den "
                   "Text des Spiels.\n");
  EXPECT_EQ(game.Load("POL")->Texts[0].Text, "Runda");
  EXPECT_EQ(game.Load("POL")->Texts[1].Text, "Wyj\x9c" "cie");
}

// translate-toolkit's xliff2po drops the location of a unit whose id is its
// source; po2xliff then numbers it like every unit. Such a unit is found by
// its source, never by po2xliff's number (here the name of another entry).
TEST(CliXliff, AUnitThatLostItsLocationIsFoundByItsSource) {
  TGameDir game;
  game.WriteLanguage("ENG", {"OK", "", "menu"}, {"OK", "none", "Menu"});
  game.WriteLanguage("GER", {"OK", "", "menu"}, {"OK", "keins", "Men\xfc"});
  // Three units, three ways to be placed. The gettext header belongs to no entry and is passed
  // over, the second is found by its location "menu" and not by its id 2, and the third has only
  // its source "OK" to go by.
  const std::string units =
      "<trans-unit id=\"1\" restype=\"x-gettext-domain-header\"><source>h</source><target>h</target></trans-unit>\n"
      "<trans-unit id=\"2\"><source>Menu</source><target>Hauptmen\xc3\xbc</target>"
      "<context-group name=\"po-reference\" purpose=\"location\"><context context-type=\"sourcefile\">menu</context>"
      "</context-group></trans-unit>\n"
      "<trans-unit id=\"1\"><source>OK</source><target>Gut</target></trans-unit>\n";
  TScratchDir dir;
  const std::string xlf = dir.Str() + "/po2xliff.xlf";
  WriteFileBytes(xlf, Doc(units));
  const auto r = Cli({"--install-dir", game.Dir(), "import", "GER", xlf});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto ger = game.Load("GER");
  EXPECT_EQ(ger->Texts[0].Text, "Gut");
  // Entry 1 has no key, and two units carry the id "1". Taking that id as an entry's number would
  // overwrite this text.
  EXPECT_EQ(ger->Texts[1].Text, "keins");
  EXPECT_EQ(ger->Texts[2].Text, "Hauptmen\xfc");
}

}  // namespace
