// check on a clean game and on games broken in one way each.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// The three texts carry what the cases below break: a printf placeholder, a CR LF line break and a
// doubled percent sign.
const std::vector<std::string> Keys = {"a", "b", "c"};
const std::vector<std::string> Eng = {"%d points", "Hello\r\nWorld", "50%% off"};
// Agrees with Eng in placeholders and line breaks, so the undamaged game gives no finding. Each
// case may then count on its own damage being the only one.
const std::vector<std::string> Ger = {"%d Punkte", "Hallo\r\nWelt", "50%% Rabatt"};

// Writes the byte file and the wide file from the same texts, so the two agree. Damage meant for
// the text itself goes through here; writing only one of the files would add a finding about their
// difference.
void WriteTexts(const TGameDir& game, const std::string& code, const std::vector<std::string>& texts) {
  game.Write("text." + code, OffsetTableFile(texts));
  game.Write("unicodeText." + code, OffsetTableFile(texts, true));
}

// Three entries in every file, the same count for keys and both languages; a file with another
// count is a finding of its own.
void MakeGame(const TGameDir& game) {
  game.Write("text.dbg", OffsetTableFile(Keys));
  WriteTexts(game, "ENG", Eng);
  WriteTexts(game, "GER", Ger);
}

// The line break that ends the output adds no empty line, so the size is the number of lines
// printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Takes the texts by value, so the shared Eng and Ger stay whole for the next case. The index must
// lie within the texts.
std::vector<std::string> With(std::vector<std::string> texts, std::size_t i, const std::string& text) {
  texts[i] = text;
  return texts;
}

TEST(CliCheck, CleanGameHasNoProblems) {
  TGameDir game;
  MakeGame(game);
  const auto r = Cli({"--install-dir", game.Dir(), "check"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // Without arguments check takes in the keys and both languages and compares placeholders with
  // ENG; the whole line is compared, so a change of wording shows here.
  EXPECT_EQ(r.Out, "Keine Probleme gefunden (geprüft: text.dbg, ENG, GER; Platzhalter verglichen mit ENG).\n");
  // Even a clean run writes this one line to the error stream, so the test cannot ask for an empty
  // one.
  EXPECT_EQ(r.Err, NoFontsLine);
}

// Damages a fresh game in one way per case and expects exactly one problem line and the summary. A
// new case must therefore not set off a second finding, such as a lost placeholder beside a
// changed line break.
TEST(CliCheck, FindsEachKindOfDamage) {
  struct TCase {
    const char* name;
    std::function<void(const TGameDir&)> damage;
    std::string wantLine;  // the one problem; a prefix where a path follows
    std::vector<std::string> args = {};
  };
  // RawFile takes the offsets as given, four bytes each. Three entries fill 12 bytes, so 12 is
  // where the first text starts and 4 points into the table. The offsets {6, 8} with four text
  // bytes make a file of 12 bytes, so the entry with index 3, at byte 0xc, lies past its end. The
  // offset 4 * 4097 claims a table of 4097 entries, one above the limit. Places inside a text are
  // counted from 1: the control byte in "Hallo\r\n\x01Welt" stands at 8.
  const std::vector<TCase> cases = {
      {"repeated key", [](const TGameDir& g) { g.Write("text.dbg", OffsetTableFile({"a", "b", "a"})); },
       "DBG 2 a: der Schlüssel steht schon bei Index 0"},
      {"keys table never ends",
       [](const TGameDir& g) { g.Write("text.dbg", RawFile({6, 8}, std::string("a\0b\0", 4))); },
       "DBG: text.dbg: Offset-Tabelle fehlerhaft: Versuch hinter dem Dateiende zu lesen (Eintrag 3, Byte 0xc)"},
      {"key not terminated",
       [](const TGameDir& g) { g.Write("text.dbg", RawFile({12, 14, 16}, std::string("a\0b\0c", 5))); },
       "DBG 2: text.dbg: der Text ab Byte 0x10 endet nicht vor dem Dateiende "
       "(Versuch hinter dem Dateiende zu lesen)"},
      {"key offset inside the table",
       [](const TGameDir& g) { g.Write("text.dbg", RawFile({12, 4, 14}, std::string("a\0c\0", 4))); },
       "DBG 1: text.dbg: Offset 0x4 zeigt in die Offset-Tabelle"},
      {"text offset outside the file",
       [](const TGameDir& g) {
         // The first two offsets are right: "%d Punkte" and its zero take 10 bytes, so the second
         // text starts at 12 + 10 = 22. The file ends after 12 + 22 = 34 bytes, far before 400,
         // which the message gives as 0x190.
         g.Write("text.GER", RawFile({12, 22, 400}, std::string("%d Punkte\0Hallo\r\nWelt\0", 22)));
       },
       "GER 2 c: text.GER: Offset 0x190 liegt außerhalb der Datei (Versuch hinter dem Dateiende zu lesen)"},
      {"more than 4096 entries",
       [](const TGameDir& g) { g.Write("text.GER", RawFile(std::vector<std::int32_t>(4096, 4 * 4097), "x")); },
       "GER: text.GER: Offset-Tabelle fehlerhaft: Die Datei enthält mehr als 4096 Einträge"},
      {"fewer entries than keys", [](const TGameDir& g) { WriteTexts(g, "GER", {"%d Punkte", "Hallo\r\nWelt"}); },
       "GER: text.GER hat 2 Einträge, text.dbg aber 3"},
      {"named language missing", [](const TGameDir&) {}, "POL: text.POL: Datei nicht gefunden (",
       {"ENG", "POL"}},
      {"wide file missing", [](const TGameDir& g) { std::filesystem::remove(g.TextDir() / "unicodeText.GER"); },
       "GER: unicodeText.GER: Datei nicht gefunden ("},
      {"wide file out of step",
       [](const TGameDir& g) { g.Write("unicodeText.GER", OffsetTableFile(With(Ger, 1, "Hallo\r\nWelx"), true)); },
       "GER 1 b: unicodeText.GER weicht von text.GER ab, Zeichen 11: 0x0078 statt 0x0074"},
      {"wide file shorter text",
       [](const TGameDir& g) { g.Write("unicodeText.GER", OffsetTableFile(With(Ger, 1, "Hallo"), true)); },
       "GER 1 b: unicodeText.GER weicht von text.GER ab, Zeichen 6: Textende statt 0x000d"},
      {"wide file converted by another tool",
       [](const TGameDir& g) {
         // Byte 0x80 is the euro sign in Windows-1252, U+20AC in Unicode. That makes the two
         // readings differ: widened, the byte is 80 00, while UTF-16 in little-endian order holds
         // AC 20.
         const auto texts = With(Ger, 2, "50%% Rabatt \x80");
         g.Write("text.GER", OffsetTableFile(texts));
         std::string wide = OffsetTableFile(texts, true);
         // The search string needs its length given, or it would end before the zero byte. Only
         // this one unit changes, hence the one entry in the message.
         wide.replace(wide.find(std::string("\x80\0", 2)), 2, "\xac\x20");
         g.Write("unicodeText.GER", wide);
       },
       // Said once for the file, as what it is.
       "GER: unicodeText.GER hält die Texte als UTF-16 (text.GER in Windows-1252 gelesen, wie ein anderes Werkzeug es "
       "schreibt), nicht jedes Byte verbreitert, wie das Spiel sie hält (1 Eintrag); Speichern der Sprache (im Editor, "
       "mit import oder replace) schreibt sie, wie das Spiel sie hält"},
      {"wide file in UTF-16 of Windows-1250, every text",
       [](const TGameDir& g) {
         // "Łódź", "Gęś", "%d Żółw" in Windows-1250; the wide file holds them as UTF-16.
         const std::vector<std::string> texts = {"%d \xaf\xf3\xb3w", "G\xea\x9c", "\xa3\xf3" "d\x9f"};
         g.Write("text.GER", OffsetTableFile(texts));
         // ENG must follow the new German texts: its usual ones have a line break and a "%%" that
         // these lack, and the missing "%%" alone would be a second finding.
         WriteTexts(g, "ENG", {"%d x", "y", "z"});
         // The literal is split before the "d" because a hex escape takes in every hex digit that
         // follows it.
         std::string wide = OffsetTableFile({"%d \xaf\xf3\xb3w", "G\xea\x9c", "\xa3\xf3" "d\x9f"}, true);
         // Turns each widened byte into its UTF-16 unit, low byte first: AF 00 becomes 7B 01 for
         // U+017B. The search starts at 12, behind the three offsets, so that none of them is
         // altered. A replaced unit no longer matches, which ends the inner loop. The letter ó is
         // not listed because its byte 0xF3 is also its Unicode value.
         for (const auto& [from, to] : std::vector<std::pair<char, char16_t>>{
                  {'\xaf', u'\u017b'}, {'\xb3', u'\u0142'}, {'\xea', u'\u0119'}, {'\x9c', u'\u015b'},
                  {'\xa3', u'\u0141'}, {'\x9f', u'\u017a'}})
           for (std::size_t at; (at = wide.find(std::string{from, '\0'}, 12)) != std::string::npos;)
             wide.replace(at, 2, std::string{static_cast<char>(to & 0xff), static_cast<char>(to >> 8)});
         g.Write("unicodeText.GER", wide);
       },
       "GER: unicodeText.GER hält die Texte als UTF-16 (text.GER in Windows-1250 gelesen", {"--codepage", "1250"}},
      {"wide file cut inside its last text",
       [](const TGameDir& g) {
         // The last text starts at 0x38: 12 bytes of offsets, then 10 units and 12 units of two
         // bytes each, 12 + 20 + 24 = 56. The offsets stay valid after the cut; only the end of
         // the last text is gone.
         std::string wide = OffsetTableFile(Ger, true);
         wide.resize(wide.size() - 3);  // the zero unit and the last unit's high byte
         g.Write("unicodeText.GER", wide);
       },
       "GER 2 c: unicodeText.GER der Text ab Byte 0x38 endet nicht vor dem Dateiende"},
      {"wide offset past the end",
       [](const TGameDir& g) {
         std::string wide = OffsetTableFile(Ger, true);
         // Overwrites the second offset, bytes 4 to 7, low byte first, which gives 0x7fff0000. The
         // value is still positive as a signed 32-bit number, so it is a test of the upper end and
         // not of a negative offset. The length 4 keeps the leading zero bytes in the string.
         wide.replace(4, 4, std::string("\x00\x00\xff\x7f", 4));
         g.Write("unicodeText.GER", wide);
       },
       "GER 1 b: unicodeText.GER: Offset 0x7fff0000 liegt außerhalb der Texte"},
      {"wide file with another count",
       [](const TGameDir& g) { g.Write("unicodeText.GER", OffsetTableFile({"%d Punkte", "Hallo\r\nWelt"}, true)); },
       "GER: unicodeText.GER hat 2 Einträge, text.GER aber 3"},
      {"placeholder dropped", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 0, "Punkte")); },
       "GER 0 a: Platzhalter keine, in ENG aber %d"},
      {"placeholder changed", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 0, "%5.2f Punkte")); },
       "GER 0 a: Platzhalter %5.2f, in ENG aber %d"},
      {"placeholder added", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 1, "Hallo %s\r\nWelt")); },
       "GER 1 b: Platzhalter %s, in ENG aber keine"},
      {"percent sign no longer doubled",
       [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 2, "50% Rabatt")); },
       "GER 2 c: Platzhalter % R, in ENG aber %%"},
      {"other reference language", [](const TGameDir& g) { WriteTexts(g, "ENG", With(Eng, 0, "points")); },
       "ENG 0 a: Platzhalter keine, in GER aber %d", {"--source", "GER"}},
      {"control byte", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 1, "Hallo\r\n\x01Welt")); },
       "GER 1 b: Steuerzeichen 0x01 an Stelle 8"},
      {"tab", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 1, "Hallo\tWelt")); },
       "GER 1 b: Steuerzeichen 0x09 an Stelle 6"},
      {"CR without LF", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 1, "Hallo\rWelt")); },
       "GER 1 b: CR ohne LF an Stelle 6"},
      {"CR at the end", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 1, "Hallo Welt\r")); },
       "GER 1 b: CR ohne LF an Stelle 11"},
      // A spreadsheet's or Poedit's break where the reference language breaks with CR LF.
      {"bare LF where ENG has CR LF", [](const TGameDir& g) { WriteTexts(g, "GER", With(Ger, 1, "Hallo\nWelt")); },
       "GER 1 b: LF ohne CR an Stelle 6, in ENG mit CR LF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    // The whole game comes first, since the damage overwrites or removes files of it.
    MakeGame(game);
    c.damage(game);
    std::vector<std::string> args = {"--install-dir", game.Dir(), "check"};
    // The case's own arguments follow the command: languages to check, a reference language or a
    // code page.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Cli(args);
    // Status 3 stands for problems found, against 0 for the clean game above.
    EXPECT_EQ(r.Status, 3) << r.Err;
    const auto lines = Lines(r.Out);
    // Stops the case here if the count is wrong, because the lines are then read by index.
    ASSERT_EQ(lines.size(), 2u) << r.Out;
    EXPECT_TRUE(lines[0].starts_with(c.wantLine)) << lines[0];
    // Compared only up to the keys file, as the languages named after it depend on the case's
    // arguments.
    EXPECT_TRUE(lines[1].starts_with("1 Problem gefunden (geprüft: text.dbg, ")) << lines[1];
  }
}

}  // namespace
