// PO export and import, driven from outside like a translator's workflow.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

using namespace vorlix::test;

namespace {

// Runs the CLI's PO export and import on small game directories and compares exit status, console
// output and the bytes of the game's files. Keys, Eng and Ger belong together by position: index n
// is the same entry in all three. Texts leave through export, or a PO string in the test takes the
// place of a translator's file, and import writes them into the language's files. Expected
// contents are built with OffsetTableFile or read before the run. Status 0 means done, 1 a file
// that was refused, and 2 options that do not fit together.
TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// Everything a PO file must carry through: line breaks, quotes, empty
// texts, repeated and empty keys, every byte the game's files can hold.
const std::vector<std::string> Keys = {"menu.start", "dup", "dup", "", "all", "empty", "dup#1"};
// Positions matter. Entries 1 and 2 share the key dup, entry 3 has no key, and entry 6 is
// literally named dup#1, the form of context a repeated key at index 1 gets. Entry 4 is identical
// in both languages and entry 5 is empty in both, so exporting one language against the other
// leaves exactly these two untranslated and five translated. The counts expected below rest on
// that.
const std::vector<std::string> Eng = {"Start", "\"one\"", "two\r\n", "no key", AllBytes(), "", "x"};
// The bytes are Windows-1252, where 0x84 and 0x93 are the quotation marks „ and “. The literal is
// split after \x84 because a hex escape takes every hex digit that follows, so the e of eins would
// otherwise become part of it.
const std::vector<std::string> Ger = {"Los", "\x84" "eins\x93", "zwei\r\n", "kein", AllBytes(), "", "y"};

// Both languages get the same keys, so entry n of one is the reference for entry n of the other.
// Several tests copy Ger and alter single elements to get the expected result, so a change to the
// shared texts moves their expectations too.
void MakeGame(const TGameDir& game) {
  game.WriteLanguage("ENG", Keys, Eng);
  game.WriteLanguage("GER", Keys, Ger);
}

const std::string Skipped1 = "Übergangen: 1 ohne Übersetzung, 0 unsicher (fuzzy).\n";
const std::string Skipped2 = "Übergangen: 2 ohne Übersetzung, 0 unsicher (fuzzy).\n";

// A round trip without any editing must be neutral, whichever msgid was chosen. An empty msgstr
// means "keep the text", not "clear it": in the last two cases all seven are empty, and GER must
// still come back unchanged.
TEST(CliPo, ExportThenImportChangesNoByte) {
  struct TCase {
    const char* name;
    std::vector<std::string> exportArgs;
    std::string file;
    std::string wantOut;
  };
  // Against ENG, 2 of 7 entries are untranslated. With GER as its own reference each text equals
  // its msgid, so it is 7 of 7, the same count as for a template, which carries no translations.
  const std::vector<TCase> cases = {
      // The empty text and the one the same as ENG's have an empty msgstr, which counts as not translated.
      {"with reference language", {"--source", "ENG"}, "ger.po", "0 Texte geändert.\n" + Skipped2},
      {"language as its own reference", {"--source", "GER"}, "ger.po",
       "0 Texte geändert.\nÜbergangen: 7 ohne Übersetzung, 0 unsicher (fuzzy).\n"},
      {"template", {}, "ger.pot", "0 Texte geändert.\nÜbergangen: 7 ohne Übersetzung, 0 unsicher (fuzzy).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    // Both tables are kept for comparison, since an import that touched just one would leave the
    // game with two differing copies of a text.
    const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
    TScratchDir dir;
    const auto [ex, im] = RunExportThenImport(VORLIX_CLI, game.Dir(), "GER", dir.Str() + "/" + c.file, c.exportArgs);
    // A failed ASSERT leaves the whole test, so later cases would not run; the EXPECTs after it
    // let the loop go on.
    ASSERT_EQ(ex.Status, 0) << ex.Err;
    ASSERT_EQ(im.Status, 0) << im.Err;
    EXPECT_EQ(im.Out, c.wantOut);
    EXPECT_EQ(game.Read("text.GER"), before8);
    EXPECT_EQ(game.Read("unicodeText.GER"), before16);
  }
}

TEST(CliPo, ImportsEveryByteThroughAFullTranslation) {
  // The other way round: ENG's texts become GER's, every byte included.
  TGameDir game;
  MakeGame(game);
  TScratchDir dir;
  const std::string po = dir.Str() + "/eng-as-ger.po";
  // Here the msgid is GER's text and the msgstr ENG's. Entries 0, 1, 2, 3 and 6 carry a
  // translation; 4 and 5 have an empty one.
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "ENG", "--source", "GER", "-o", po}).Status, 0);
  // ENG's file into GER: its language confirmed, every text taken (none is GER's start).
  const auto refused = Cli({"--install-dir", game.Dir(), "import", "GER", po});
  // The file is ENG's and the command says GER, so without --language the import must stop. Had
  // this run written a text all the same, the next one would find fewer than 5 left to change.
  EXPECT_EQ(refused.Status, 1);
  const auto r = Cli({"--install-dir", game.Dir(), "import", "GER", po, "--language", "ENG", "--ignore-start"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "5 Texte geändert.\n" + Skipped2 +
                       "Die Datei ist aus einer anderen Sprache (--language): jeder ihrer Texte wird übernommen.\n");
  // Whole files can be compared although two entries were skipped, because those two texts are the
  // same in ENG and GER.
  EXPECT_EQ(game.Read("text.GER"), game.Read("text.ENG"));
  EXPECT_EQ(game.Read("unicodeText.GER"), game.Read("unicodeText.ENG"));
}

// A file of another language, confirmed: its records of where the texts
// started are that language's, no base for this one, so every text is taken.
TEST(CliPo, AConfirmedFileOfAnotherLanguageTakesItsTexts) {
  TGameDir game;
  MakeGame(game);
  // Entry 4 is x instead of AllBytes(), so that skipping it shows: it must still be x after the
  // import.
  game.WriteLanguage("POL", Keys, {"Start", "raz", "dwa\r\n", "brak", "x", "", "z"});
  TScratchDir dir;
  const std::string po = dir.Str() + "/ger.po";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "GER", "--source", "ENG", "-o", po}).Status, 0);
  // Unlike the test above, this passes no --ignore-start: confirming the language must be enough
  // by itself to take the texts.
  const auto r = Cli({"--install-dir", game.Dir(), "import", "POL", po, "--language", "GER"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "5 Texte geändert.\n" + Skipped2 +
                       "Die Datei ist aus einer anderen Sprache (--language): jeder ihrer Texte wird übernommen.\n");
  // The two the export left untranslated (the same as ENG's, and empty) keep POL's.
  EXPECT_EQ(game.Read("text.POL"), OffsetTableFile({"Los", "\x84" "eins\x93", "zwei\r\n", "kein", "x", "", "y"}));
}

TEST(CliPo, WritesContextsTextsAndHeaderAsDocumented) {
  TGameDir game;
  // The entries cover a placeholder with a line break, an empty source under a repeated key,
  // control bytes equal in both languages, and a missing key. Their contexts are a, k#1, k#2 and
  // #3: the number is the entry's index counted from 0, not a count of the repeats.
  game.WriteLanguage("ENG", {"a", "k", "k", ""}, {"Hi %s\r\nthere", "", "\x01\t\x1f", "q\"\\"});
  game.WriteLanguage("GER", {"a", "k", "k", ""}, {"Hallo %s\r\nda", "leer?", "\x01\t\x1f", "\xe4\x80"});
  // The header's date is the build's, as reproducible builds set it.
  const auto r = vorlix::test::Run(VORLIX_CLI, {"--install-dir", game.Dir(), "export", "GER", "--format", "po", "--source", "ENG"},
                     {"SOURCE_DATE_EPOCH=1700000000"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The length notes follow ENG's text without its line breaks: "Hi %s" and "there" give 5 + 5 =
  // 10 characters on 2 lines, and the empty text gives 0 on 1 line, although GER's "leer?" is
  // longer. k#2 equals its source, so its msgstr is empty, yet it still records a start. The epoch
  // value is 22:13:20 UTC, written to the minute. The comparison is exact, so a change in wording,
  // order or wrapping has to be made here too.
  EXPECT_EQ(r.Out, R"(msgid ""
msgstr ""
"Project-Id-Version: Need For Speed Hot Pursuit 2\n"
"Report-Msgid-Bugs-To: \n"
"PO-Revision-Date: 2023-11-14 22:13+0000\n"
"Last-Translator: \n"
"Language-Team: \n"
"Language: de\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"X-Generator: vorlix-cli\n"
"X-Source-Language: en\n"
"X-Vorlix-Language: GER\n"
"X-Vorlix-Source-Language: ENG\n"
"X-Vorlix-Codepage: 1252\n"

#. Länge: höchstens 10 Zeichen, 2 Zeilen
#. vorlix-start: rfpthhjn
#, c-format
msgctxt "a"
msgid ""
"Hi %s\r\n"
"there"
msgstr ""
"Hallo %s\r\n"
"da"

#. Der Ausgangstext ist leer.
#. Länge: höchstens 0 Zeichen, 1 Zeile
#. vorlix-start: qnhgmtsd
msgctxt "k#1"
msgid ""
msgstr "leer?"

#. Länge: höchstens 3 Zeichen, 1 Zeile
#. vorlix-start: lhljmmkp
msgctxt "k#2"
msgid "␁\t␟"
msgstr ""

#. Länge: höchstens 3 Zeichen, 1 Zeile
#. vorlix-start: sjffmsqp
msgctxt "#3"
msgid "q\"\\"
msgstr "ä€"
)");
  // Without --source the msgid is the language's own text, so k#1 now shows "leer?" where ENG's
  // was empty.
  const auto pot = Cli({"--install-dir", game.Dir(), "export", "GER", "--format", "pot"});
  ASSERT_EQ(pot.Status, 0) << pot.Err;
  EXPECT_NE(pot.Out.find("\"Language: \\n\""), std::string::npos) << pot.Out;
  EXPECT_NE(pot.Out.find("msgctxt \"k#1\"\nmsgid \"leer?\"\nmsgstr \"\"\n"), std::string::npos) << pot.Out;
  // A template starts no translation of its own: it records no start.
  EXPECT_EQ(pot.Out.find("vorlix-start"), std::string::npos) << pot.Out;
}

// A PO file as a translation editor saves it: its own header, other wrapping,
// comments of the translator, one text changed, one fuzzy, one emptied.
const char* TranslatedPo = R"(# Deutsche Übersetzung
msgid ""
msgstr ""
"Project-Id-Version: Need For Speed Hot Pursuit 2\n"
"Last-Translator: Jemand <jemand@example.org>\n"
"Language: de\n"
"Content-Type: text/plain; charset=UTF-8\n"
"X-Generator: Poedit 3.2\n"

msgctxt "menu.start"
msgid "Start"
msgstr "Rennen "
"starten"

# unsicher
#, fuzzy
msgctxt "dup#1"
msgid "\"one\""
msgstr "„geraten“"

msgctxt "dup#2"
msgid "two\r\n"
msgstr ""

#. Der Ausgangstext ist leer.
msgctxt "empty"
msgid ""
msgstr "jetzt ␁ mit Text"

#~ msgctxt "old"
#~ msgid "gone"
#~ msgstr "weg"
)";

// The file holds four of the seven entries. The ones it lacks are neither changed nor counted, and
// the obsolete one marked #~ is not refused as unknown. menu.start and empty are taken, dup#2
// counts as untranslated and dup#1 as fuzzy, so Ger changes at 0 and 5 only.
TEST(CliPo, ImportsExactlyWhatTheTranslatorChanged) {
  TGameDir game;
  MakeGame(game);
  const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "ger.po", TranslatedPo);
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The control byte the translator kept is what check would say about it.
  EXPECT_EQ(r.Out,
            "Prüfung der geänderten Einträge (wie check):\nGER 5 empty: Steuerzeichen 0x01 an Stelle 7\n"
            "2 Texte geändert.\nÜbergangen: 1 ohne Übersetzung, 1 unsicher (fuzzy).\n" + NoStartLine);
  std::vector<std::string> want = Ger;
  want[0] = "Rennen starten";
  // The visible sign ␁ goes back to the single byte 0x01. "jetzt " is 6 characters long, so the
  // check reports position 7, counting from 1.
  want[5] = "jetzt \x01 mit Text";
  EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(want));
  EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(want, true));
}

// Files as other editors save them: every message in them is read, on
// Windows as on Linux (where a reader in text mode would end the file at a
// byte 0x1A and lose the messages after it without a word).
TEST(CliPo, ReadsFilesAsEditorsSaveThem) {
  const std::string head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  const std::string start = "msgctxt \"menu.start\"\nmsgid \"Start\"\nmsgstr \"Rennen starten\"\n";
  struct TCase {
    const char* name;
    std::string po;
  };
  // The CR LF case spells out its own header because head ends its lines with LF alone. In the
  // last case the mark stands directly before the first msgid and must not be read as part of it.
  const std::vector<TCase> cases = {
      {"byte 0x1A in a comment", head + "# Notiz \x1a vom Editor\n" + start},
      {"CR LF line ends", "msgid \"\"\r\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\r\n\r\n"
                          "msgctxt \"menu.start\"\r\nmsgid \"Start\"\r\nmsgstr \"Rennen starten\"\r\n"},
      {"byte order mark", "\xef\xbb\xbf" + head + start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "ger.po", c.po);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // None of these files records a start, hence NoStartLine. No line about skipped entries is
    // expected: GER's other six are absent from the file, which is not the same as untranslated.
    EXPECT_EQ(r.Out, "1 Text geändert.\n" + NoStartLine);
    std::vector<std::string> want = Ger;
    want[0] = "Rennen starten";
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(want));
  }
}

TEST(CliPo, RefusesBadFilesAndChangesNothing) {
  const std::string head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  struct TCase {
    const char* name;
    std::string po;
    std::string wantInError;
  };
  const std::vector<TCase> cases = {
      {"unknown entry", head + "msgctxt \"menu.start\"\nmsgid \"\"\nmsgstr \"a\"\n\nmsgctxt \"menu.stop\"\nmsgid \"\"\nmsgstr \"b\"\n",
       "bad.po:8: unbekannter Eintrag \"menu.stop\""},
      {"unknown entry left empty", head + "msgctxt \"nope\"\nmsgid \"x\"\nmsgstr \"\"\n", "bad.po:4: unbekannter Eintrag"},
      {"repeated key without its index", head + "msgctxt \"dup\"\nmsgid \"x\"\nmsgstr \"y\"\n", "bad.po:4: unbekannter Eintrag \"dup\""},
      {"character outside the code page", head + "msgctxt \"all\"\nmsgid \"x\"\nmsgstr \"中\"\n", "bad.po:4: Schlüssel \"all\": das Zeichen „中“ (U+4E2D)"},
      {"string not closed", head + "msgctxt \"all\"\nmsgid \"x\"\nmsgstr \"y\n", "bad.po:7"},  // as msgfmt counts it
      {"no context", head + "msgid \"Start\"\nmsgstr \"Los!\"\n", "bad.po:4: Meldung ohne msgctxt"},
      {"plural forms", head + "msgctxt \"all\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\n", "bad.po:4: Schlüssel \"all\": der Eintrag hat Pluralformen"},
      {"same entry twice", head + "msgctxt \"all\"\nmsgid \"x\"\nmsgstr \"a\"\n\nmsgctxt \"all\"\nmsgid \"x\"\nmsgstr \"b\"\n", "bad.po:9"},
      {"other character set", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", "ISO-8859-1"},
      {"not a PO file", "index,key,text\r\n0,menu.start,Los\r\n", "fehlerhafte PO-Datei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    MakeGame(game);
    const std::string before8 = game.Read("text.GER"), before16 = game.Read("unicodeText.GER");
    const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "bad.po", c.po);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.wantInError), std::string::npos) << r.Err;
    // Two cases expect a message without the file's name in it; this asks for the name in every
    // case.
    EXPECT_NE(r.Err.find("bad.po"), std::string::npos) << r.Err;
    EXPECT_EQ(game.Read("text.GER"), before8);
    EXPECT_EQ(game.Read("unicodeText.GER"), before16);
  }
}

TEST(CliPo, MsgfmtChecksPlaceholdersAndFindsTheHeaderComplete) {
#ifdef _WIN32
  GTEST_SKIP() << "msgfmt is a Linux program; the Windows build's PO meets it in the round trip under Wine";
#endif
  TGameDir game;
  game.WriteLanguage("ENG", {"pts", "pct", "none", "odd"}, {"%d points", "%s: 50%%", "plain", "100%"});
  game.WriteLanguage("GER", {"pts", "pct", "none", "odd"}, {"%d Punkte", "%s: 50%%", "schlicht", "100 %"});
  TScratchDir dir;
  // No --format is passed below, so the endings .po and .pot are what tells export which kind to
  // write.
  const std::string po = dir.Str() + "/ger.po", pot = dir.Str() + "/eng.pot";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "GER", "--source", "ENG", "-o", po}).Status, 0);
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "ENG", "-o", pot}).Status, 0);
  // Both searches rely on the flag line standing directly above msgctxt.
  EXPECT_NE(ReadFileBytes(po).find("#, c-format\nmsgctxt \"pts\""), std::string::npos);
  EXPECT_EQ(ReadFileBytes(po).find("#, c-format\nmsgctxt \"odd\""), std::string::npos);  // "100%" is no C format
  const auto ok = vorlix::test::Run("msgfmt", {"-c", "--check-format", "-o", "/dev/null", po});
  EXPECT_EQ(ok.Status, 0) << ok.Err;
  // A warning leaves msgfmt's status at 0, as the template below shows, so the empty error output
  // is a check of its own.
  EXPECT_EQ(ok.Err, "");
  // A template leaves Language empty, as xgettext does; msgfmt names only that.
  const auto tmpl = vorlix::test::Run("msgfmt", {"-c", "--check-format", "-o", "/dev/null", pot});
  EXPECT_EQ(tmpl.Status, 0) << tmpl.Err;
  EXPECT_EQ(tmpl.Err, pot + ":2: warning: header field 'Language' still has the initial default value\n");
  // A translation that lost its placeholder is caught while translating.
  game.WriteLanguage("GER", {"pts", "pct", "none", "odd"}, {"Punkte", "%s: 50%%", "schlicht", "100 %"});
  // Export does not judge placeholders: it must succeed and replace the same file, now with %d
  // missing from the translation of pts. The objection is left to msgfmt.
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "GER", "--source", "ENG", "-o", po}).Status, 0);
  const auto bad = vorlix::test::Run("msgfmt", {"-c", "--check-format", "-o", "/dev/null", po});
  EXPECT_NE(bad.Status, 0);
  EXPECT_NE(bad.Err.find("format specifications"), std::string::npos) << bad.Err;
}

TEST(CliPo, PoeditsLineBreaksGetTheirCrBack) {
  TGameDir game;
  MakeGame(game);
  // Poedit's Enter gives "\n"; the entry holds "zwei\r\n".
  const auto r = RunImportOf(VORLIX_CLI, game.Dir(), "GER", "ger.po",
                             "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                             "msgctxt \"dup#2\"\nmsgid \"two\\r\\n\"\nmsgstr \"drei\\nvier\\n\"\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The notice counts texts, not breaks: two are restored, in one text. A break at the end opens
  // one more line, so "drei", "vier" and an empty line make 3, against 2 for "two\r\n"; that is a
  // hint and does not stop the import.
  EXPECT_EQ(r.Out,
            "Prüfung der geänderten Einträge (wie check):\nHinweise (verglichen mit ENG):\nGER 2 dup: 3 Zeilen, in ENG 2\n"
            "1 Text geändert.\nZeilenumbrüche als CR LF wiederhergestellt: 1 Text.\n" + NoStartLine);
  std::vector<std::string> want = Ger;
  want[2] = "drei\r\nvier\r\n";
  EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(want));
  EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(want, true));
}

TEST(CliPo, OptionsThatDoNotFitAreUsageErrors) {
  TGameDir game;
  MakeGame(game);
  // x.po is not created here: the option must be refused for what it is, with status 2, not for a
  // file that cannot be read.
  const std::vector<std::vector<std::string>> cases = {
      {"export", "GER", "--format", "po", "--excel"},
      {"export", "GER", "--format", "po", "--sorted"},
      {"export", "GER", "--format", "pot", "--source", "ENG"},
      {"export", "GER", "--source", "ENG"},
      {"export", "GER", "--format", "tmx"},
      {"import", "GER", "x.po", "--encoding", "windows-1252"},
  };
  // args is a copy because the global option is inserted in front of it. The trace is set before
  // that, while args[2] is still the case's own third argument.
  for (auto args : cases) {
    SCOPED_TRACE(args[2]);
    args.insert(args.begin(), {"--install-dir", game.Dir()});
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, 2) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

}  // namespace
