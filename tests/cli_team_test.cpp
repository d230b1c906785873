// A translation team's imports through the real CLI, for every format: two
// members export the same language and import in either order without
// putting back what the other changed; texts both changed are conflicts,
// settled by --theirs or --ours; a file of another language is refused; the
// changed entries are checked; every problem of a file is listed at once.
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"
#ifndef _WIN32
#include "tests/support/zipfiles.h"
#endif

#include <gtest/gtest.h>

#include <sstream>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

// 30 entries: a few to translate, the rest filler, so that a file can hold
// more problems than are shown.
std::vector<std::string> Keys() {
  // These four sit at indexes 0 to 3, and the tests address them by number, so their order must
  // match the first four texts of Eng and Ger.
  std::vector<std::string> keys = {"menu.start", "menu.quit", "race.laps", "race.info"};
  // The number in a filler key is its index: "fill.4" is entry 4 and "fill.29" the last of the 30.
  for (int k = 4; k < 30; ++k) keys.push_back("fill." + std::to_string(k));
  return keys;
}
// The filler is translated too: a text the same as ENG's would be exported to PO as not translated.
std::vector<std::string> Texts(const std::vector<std::string>& first, const std::string& filler) {
  // `first` has to hold exactly four texts. The loop below starts numbering at 4, so with another
  // count the filler would no longer line up with Keys().
  std::vector<std::string> texts = first;
  for (int k = 4; k < 30; ++k) texts.push_back(filler + std::to_string(k));
  return texts;
}
// Entry 2 has the only printf placeholder and entry 3 the only line break, so the tests on either
// know which entry they meet.
const std::vector<std::string> Eng = Texts({"Start race", "Quit", "%d laps left", "Line one\r\nline two"}, "Entry ");
// Differs from Eng in all 30 entries, but keeps the %d of entry 2, so an unedited export raises no
// placeholder problem.
const std::vector<std::string> Ger = Texts({"Rennen starten", "Beenden", "Noch %d Runden", "Zeile eins\r\nZeile zwei"}, "Text ");

void MakeGame(const TGameDir& game, const std::vector<std::string>& ger = Ger) {
  game.WriteLanguage("ENG", Keys(), Eng);
  game.WriteLanguage("GER", Keys(), ger);
}

// Takes the texts by value, so Ger and Eng stay as they are and calls can be nested to change
// several entries. The index is not checked and must lie within the list.
std::vector<std::string> With(std::vector<std::string> texts, int index, const std::string& text) {
  texts[index] = text;
  return texts;
}

// Changes the first occurrence only. A missing text is recorded as a test failure, and the input
// comes back unchanged. That takes EXPECT_NE, since gtest's fatal ASSERT macros cannot be used in
// a function that returns a value.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A translator's file in one format. Workbooks are made from the CSV export's
// cells, as a spreadsheet saves them (the record in its own column).
struct TFormat {
  const char* name;
  // With its dot, as Save appends it to the file's name. Import passes no --format, so nothing
  // else on the command line tells the format.
  const char* extension;
  // True if Save must first turn the CSV bytes into a zipped workbook. Problems in such a file are
  // then expected to name a cell as well as a row.
  bool workbook;
};

#ifndef _WIN32
// The fields of a CSV text as vorlix-cli writes it (quotes where needed).
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  // Starts with one empty row, so rows.back() is valid before the first field ends.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t k = 0; k < csv.size(); ++k) {
    const char c = csv[k];
    if (quoted) {
      // Inside quotes, commas and line breaks are part of the text. A doubled quote has to be
      // tested before a single one, which ends the quoting: "a""b" gives a"b, the second quote of
      // the pair being skipped by ++k.
      if (c == '"' && k + 1 < csv.size() && csv[k + 1] == '"') field += csv[++k];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(std::move(field));
      // A moved-from string has no promised content, so it is emptied before the next field is
      // collected.
      field.clear();
    } else if (c == '\r' && k + 1 < csv.size() && csv[k + 1] == '\n') {
      // Only CR LF outside quotes ends a row; the LF is then skipped so that it does not start the
      // next field. Fields are stored just at a comma or here, so the CSV must end with CR LF or
      // its last field is lost.
      rows.back().push_back(std::move(field));
      field.clear();
      rows.emplace_back();
      ++k;
    } else {
      field += c;
    }
  }
  // The CR LF after the last record has opened a row that never got a field.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // In XML element content & and < must be escaped, while quotes may stand as they are. Going
    // character by character keeps the & of an "&lt;" just written from being escaped again.
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

std::string WorkbookOf(const std::string& csv, const std::string& extension) {
  // Parsed first, so quotes and line breaks in a CSV field reach the cell as plain text and not as
  // CSV syntax.
  const auto rows = CsvRows(csv);
  if (extension == ".xlsx") {
    std::string sheet, strings;
    // Index into the shared strings. It rises by one per cell while one string is appended per
    // cell, so both stay in step; equal texts are not merged. With four columns, A1 to D1 refer to
    // strings 0 to 3 and A2 to string 4.
    int id = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        // Spreadsheet rows count from 1, hence r + 1. The column is a single letter, which holds
        // for up to 26 columns: c = 2 in the second row gives C2.
        sheet += SharedCell(std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1), id++);
        strings += Si(Escaped(rows[r][c]));
      }
      sheet += "</row>";
    }
    return ZipArchive(XlsxMembers(sheet, strings));
  }
  // Any extension other than .xlsx ends up here and becomes an ODS table.
  std::string table;
  for (const auto& row : rows) {
    table += "<table:table-row>";
    for (const auto& cell : row) {
      // Each line of a cell is a paragraph of its own.
      table += "<table:table-cell office:value-type=\"string\">";
      std::string line;
      // The added line feed flushes the last line too: "a\r\nb" gives the paragraphs a and b, and
      // an empty cell gives one empty paragraph. CR is dropped below so that none is left at the
      // end of a paragraph.
      for (const char c : cell + "\n") {
        if (c == '\r') continue;
        if (c != '\n') {
          line += c;
          continue;
        }
        table += "<text:p>" + Escaped(line) + "</text:p>";
        line.clear();
      }
      table += "</table:table-cell>";
    }
    table += "</table:table-row>";
  }
  return ZipArchive(OdsMembers(table));
}
#endif

std::vector<TFormat> Formats() {
  std::vector<TFormat> formats = {{"csv", ".csv", false}, {"po", ".po", false}};
#ifndef _WIN32
  // Workbooks are built with the zip helpers, which are included only outside Windows. The loops
  // over Formats() therefore cover two formats there and four elsewhere.
  formats.push_back({"xlsx", ".xlsx", true});
  formats.push_back({"ods", ".ods", true});
#endif
  return formats;
}

// The file a member exports, as bytes to edit: CSV or PO; for a workbook the
// CSV its cells hold.
std::string Export(const TGameDir& game, const TFormat& f, const std::string& code = "GER") {
  TScratchDir dir;
  // A workbook format is exported as .csv here; Save makes the workbook after the text has been
  // edited.
  const std::string file = dir.Str() + (std::string(f.name) == "po" ? "/x.po" : "/x.csv");
  std::vector<std::string> args = {"--install-dir", game.Dir(), "export", code, "-o", file};
  // A PO file pairs each text with one of a source language, which must differ from the exported
  // one. An export of ENG therefore takes GER as its source.
  if (std::string(f.name) == "po") args.insert(args.end(), {"--source", code == "ENG" ? "GER" : "ENG"});
  const auto r = Cli(args);
  EXPECT_EQ(r.Status, 0) << r.Err;
  return ReadFileBytes(file);
}

// The translator's text change in the exported bytes.
std::string Edited(const TFormat& f, const std::string& bytes, const std::string& from, const std::string& to) {
  // The msgstr and both quotes are matched, so an equal msgid is left alone. The text must stand
  // on one line of the PO file.
  if (std::string(f.name) == "po") return Replaced(bytes, "msgstr \"" + from + "\"", "msgstr \"" + to + "\"");
  // The commas on both sides make it match a whole field. Neither text may need CSV quoting, and
  // the field must not be the last of its row, which has no comma after it.
  return Replaced(bytes, "," + from + ",", "," + to + ",");
}

// Writes the member's file as NAME (without extension) into `dir`; returns its path.
std::string Save(const TScratchDir& dir, const TFormat& f, const std::string& name, const std::string& bytes) {
  const std::string path = dir.Str() + "/" + name + f.extension;
#ifndef _WIN32
  // Not needed on Windows, where Formats() offers no workbook.
  if (f.workbook) {
    WriteFileBytes(path, WorkbookOf(bytes, f.extension));
    return path;
  }
#endif
  WriteFileBytes(path, bytes);
  return path;
}

// Always imports into GER. The options go after the file, and an empty list gives the plain
// import.
TRun Import(const TGameDir& game, const std::string& file, std::vector<std::string> options = {}) {
  std::vector<std::string> args = {"--install-dir", game.Dir(), "import", "GER", file};
  args.insert(args.end(), options.begin(), options.end());
  return Cli(args);
}

TEST(CliTeam, TwoMembersInEitherOrderRevertNothing) {
  for (const auto& f : Formats()) {
    for (const bool aliceFirst : {true, false}) {
      SCOPED_TRACE(std::string(f.name) + (aliceFirst ? ", Alice first" : ", Bob first"));
      TGameDir game;
      MakeGame(game);
      TScratchDir dir;
      // One export, taken before either import, is the start of both files. That is what lets the
      // second import see that entry 0 or 1 was changed in the game and not in its file.
      const std::string exported = Export(game, f);
      const std::string alice = Save(dir, f, "alice", Edited(f, exported, "Rennen starten", "Los geht's"));
      const std::string bob = Save(dir, f, "bob", Edited(f, exported, "Beenden", "Spiel beenden"));
      const auto first = Import(game, aliceFirst ? alice : bob);
      ASSERT_EQ(first.Status, 0) << first.Err;
      EXPECT_EQ(first.Out, "1 Text geändert.\n");
      // The second file still holds the text the first one changed: it stays.
      const auto dry = Import(game, aliceFirst ? bob : alice, {"--dry-run"});
      // Runs after the dry run with the same file. Had the dry run saved anything, this import
      // would no longer find its one text to change.
      const auto second = Import(game, aliceFirst ? bob : alice);
      ASSERT_EQ(second.Status, 0) << second.Err;
      const std::string kept = "In der Datei nicht geändert, im Spiel inzwischen schon: 1 Eintrag behält den Text des Spiels.\n";
      EXPECT_EQ(second.Out, "1 Text geändert.\n" + kept);
      // The dry run first prints the one changed entry on a line of its own. After that line is
      // cut off, the rest must equal the real import's output plus the closing remark.
      EXPECT_EQ(dry.Out.substr(dry.Out.find('\n') + 1), second.Out + "Probelauf: nichts gespeichert.\n");
      const auto both = With(With(Ger, 0, "Los geht's"), 1, "Spiel beenden");
      // Compares the whole file, so the 28 entries nobody touched are covered as well.
      EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(both));
      EXPECT_EQ(game.Read("unicodeText.GER"), OffsetTableFile(both, true));
    }
  }
}

TEST(CliTeam, ConflictsAreListedAndSettledByTheirsOrOurs) {
  for (const auto& f : Formats()) {
    SCOPED_TRACE(f.name);
    struct TCase {
      const char* name;
      std::vector<std::string> options;
      int status;
      std::string want;  // the text of entry 0 afterwards
    };
    for (const TCase& c : std::vector<TCase>{{"asked", {}, 1, "Los geht's"},
                                            {"dry run", {"--dry-run"}, 1, "Los geht's"},
                                            {"--theirs", {"--theirs"}, 0, "Auf geht's"},
                                            {"--ours", {"--ours"}, 0, "Los geht's"}}) {
      SCOPED_TRACE(c.name);
      TGameDir game;
      MakeGame(game);
      TScratchDir dir;
      const std::string exported = Export(game, f);
      const std::string alice = Save(dir, f, "alice", Edited(f, exported, "Rennen starten", "Los geht's"));
      // Bob changes entry 0, which Alice changes too, and entry 1, which she leaves alone. The
      // second change shows what happens to a text without conflict in the same file.
      const std::string bobBytes = Edited(f, Edited(f, exported, "Rennen starten", "Auf geht's"), "Beenden", "Ende");
      const std::string bob = Save(dir, f, "bob", bobBytes);
      ASSERT_EQ(Import(game, alice).Status, 0);
      // Read after Alice's import, so the comparison below proves that Bob's refused file wrote
      // nothing, not even his entry 1.
      const std::string before = game.Read("text.GER");
      const auto r = Import(game, bob, c.options);
      EXPECT_EQ(r.Status, c.status) << r.Err;
      // An open conflict fails the dry run too, with the same messages as the real import.
      if (c.status == 1) {
        // Index, key, the start's record, the game's text and the file's; nothing written.
        EXPECT_NE(r.Out.find("Konflikte, in der Datei und im Spiel geändert (1):\n  0 menu.start"), std::string::npos)
            << r.Out;
        EXPECT_NE(r.Out.find(": beim Export "), std::string::npos) << r.Out;
        EXPECT_NE(r.Out.find(", im Spiel jetzt \"Los geht's\", in der Datei \"Auf geht's\"\n"), std::string::npos)
            << r.Out;
        EXPECT_NE(r.Err.find("1 Konflikt: in der Datei und im Spiel geändert; nichts wurde gespeichert. --theirs"),
                  std::string::npos)
            << r.Err;
        EXPECT_EQ(game.Read("text.GER"), before);
        continue;
      }
      // options[0] exists here: the case without options expects status 1 and has left the loop
      // body by now.
      EXPECT_NE(r.Out.find(std::string("Konflikte: 1, mit ") + c.options[0]), std::string::npos) << r.Out;
      // "Ende" arrives with --ours as well: the option decides only the conflicting entry and does
      // not reject the rest of the file.
      EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(With(With(Ger, 0, c.want), 1, "Ende")));
    }
  }
}

TEST(CliTeam, AFileWithoutTheRecordImportsAsBeforeAndSaysSo) {
  TGameDir game;
  MakeGame(game);
  TScratchDir dir;
  // Made by hand, and one whose tool dropped the comments (as msgmerge does).
  WriteFileBytes(dir.Path() / "hand.csv", "index,key,text\r\n0,menu.start,Los\r\n");
  WriteFileBytes(dir.Path() / "merged.po",
                 "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                 "msgctxt \"menu.quit\"\nmsgid \"Quit\"\nmsgstr \"Ende\"\n");
  // Both files go into the same game one after the other, each changing another entry, so the
  // check at the end must find both changes and the other 28 texts untouched.
  for (const char* name : {"hand.csv", "merged.po"}) {
    SCOPED_TRACE(name);
    const auto r = Import(game, dir.Str() + "/" + name);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "1 Text geändert.\n" + NoStartLine);
  }
  EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(With(With(Ger, 0, "Los"), 1, "Ende")));
}

TEST(CliTeam, AFileOfAnotherLanguageIsRefusedUnlessConfirmed) {
  for (const auto& f : Formats()) {
    SCOPED_TRACE(f.name);
    TGameDir game;
    MakeGame(game);
    TScratchDir dir;
    // PO says its language in the header; CSV and workbooks by the file's name.
    const std::string exported = Edited(f, Export(game, f, "ENG"), "Quit", "Leave");
    // The name "eng" matters: for CSV and workbooks it is the sign that the file belongs to ENG.
    const std::string file = Save(dir, f, "eng", exported);
    const std::string before = game.Read("text.GER");
    const auto refused = Import(game, file);
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find(": die Datei ist aus der Sprache ENG ("), std::string::npos) << refused.Err;
    EXPECT_NE(refused.Err.find("), nicht aus GER; nichts wurde gespeichert. Soll sie wirklich nach GER: --language ENG"),
              std::string::npos)
        << refused.Err;
    // --language must name the language the file really comes from; a third one does not confirm
    // it.
    EXPECT_EQ(Import(game, file, {"--language", "FRA"}).Status, 1);
    EXPECT_EQ(game.Read("text.GER"), before);
    // Confirmed: the file's records of where its texts started are ENG's, no base for GER's: every text is taken.
    const auto confirmed = Import(game, file, {"--language", "eng"});
    ASSERT_EQ(confirmed.Status, 0) << confirmed.Err;
    // All 30 count as changed because every ENG text, "Leave" included, differs from its GER
    // counterpart. ENG's own %d arrives in entry 2, so the placeholder check has nothing to
    // refuse.
    EXPECT_EQ(confirmed.Out.substr(0, confirmed.Out.find('\n')), "30 Texte geändert.");
    EXPECT_NE(confirmed.Out.find("Die Datei ist aus einer anderen Sprache (--language): jeder ihrer Texte wird übernommen.\n"),
              std::string::npos)
        << confirmed.Out;
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(With(Eng, 1, "Leave")));
  }
}

TEST(CliTeam, ChangedEntriesAreCheckedAndStrictRefuses) {
  for (const auto& f : Formats()) {
    SCOPED_TRACE(f.name);
    TGameDir game;
    MakeGame(game);
    TScratchDir dir;
    const std::string file = Save(dir, f, "ger", Edited(f, Export(game, f), "Noch %d Runden", "Noch %s Runden"));
    const std::string before = game.Read("text.GER");
    const std::string report = "Prüfung der geänderten Einträge (wie check):\nGER 2 race.laps: Platzhalter %s, in ENG aber %d\n";
    // %d made %s: the game's printf would read its number as a string. Refused, the dry run too.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--dry-run"}}) {
      const auto refused = Import(game, file, options);
      EXPECT_EQ(refused.Status, 1);
      EXPECT_NE(refused.Out.find(report), std::string::npos) << refused.Out;
      EXPECT_NE(refused.Err.find(": 1 Eintrag hat andere printf-Platzhalter als ENG (oben unter „Prüfung“): das Spiel "
                                 "liest dort einen Wert falscher Art oder keinen und kann abstürzen; nichts wurde "
                                 "gespeichert. --force übernimmt die Texte trotzdem\n"),
                std::string::npos)
          << refused.Err;
    }
    // --force lifts the refusal for placeholders but not the one by --strict, so both together
    // still save nothing.
    const auto strict = Import(game, file, {"--strict", "--force"});
    EXPECT_EQ(strict.Status, 1);
    EXPECT_EQ(strict.Out, report);
    EXPECT_NE(strict.Err.find("--strict: 1 Problem oder Hinweis in den geänderten Einträgen; nichts wurde gespeichert"),
              std::string::npos)
        << strict.Err;
    EXPECT_EQ(game.Read("text.GER"), before);
    // Has to come before the real import: once that has stored %s, a dry run would have no change
    // left to list.
    const auto dry = Import(game, file, {"--dry-run", "--force"});
    EXPECT_EQ(dry.Status, 0) << dry.Err;
    const auto r = Import(game, file, {"--force"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, report + "1 Text geändert.\n");
    // The dry run's output is the changed entry with old and new text, then exactly what the real
    // import prints, then its closing remark.
    EXPECT_EQ(dry.Out, "2 race.laps: \"Noch %d Runden\" → \"Noch %s Runden\"\n" + r.Out + "Probelauf: nichts gespeichert.\n");
    EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(With(Ger, 2, "Noch %s Runden")));
  }
}

TEST(CliTeam, EveryBadCharacterIsListedWithItsPlaceAndKey) {
  for (const auto& f : Formats()) {
    // One count below and one above the 20 problems that are shown singly.
    for (const int bad : {10, 25}) {
      SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(bad));
      TGameDir game;
      MakeGame(game);
      TScratchDir dir;
      std::string bytes = Export(game, f);
      // With 25 bad entries this reaches "Text 28", still within the filler that ends at 29. The
      // two bytes added are the UTF-8 form of ł, which Windows-1252 lacks.
      for (int k = 4; k < 4 + bad; ++k)
        bytes = Edited(f, bytes, "Text " + std::to_string(k), "Tekst " + std::to_string(k) + " \xc5\x82");
      const std::string file = Save(dir, f, "ger", bytes);
      const std::string before = game.Read("text.GER");
      const auto r = Import(game, file);
      EXPECT_EQ(r.Status, 1);
      std::istringstream lines(r.Err);
      std::vector<std::string> got;
      for (std::string line; std::getline(lines, line);) got.push_back(line);
      const int shown = std::min(bad, 20);
      // 10 problems give 10 lines and the total, 11 in all. 25 give 20 lines, the line for the 5
      // left out and the total, 22 in all.
      ASSERT_EQ(got.size(), static_cast<std::size_t>(shown + (bad > 20 ? 2 : 1))) << r.Err;
      for (int k = 0; k < shown; ++k) {
        // A row per entry after the header; in CSV entry 3's line break takes a line of its own.
        const int entry = 4 + k;
        const std::string place = f.workbook ? ":" + std::to_string(entry + 2) + ": Zelle C" + std::to_string(entry + 2) + ", "
                                  : std::string(f.name) == "csv" ? ":" + std::to_string(entry + 3) + ": "
                                                                  : ":";
        // rfind from position 0 tests whether the line begins with the path and place.
        EXPECT_EQ(got[k].rfind(file + place, 0), 0u) << got[k];
        EXPECT_NE(got[k].find("Schlüssel \"fill." + std::to_string(entry) +
                              "\": das Zeichen „ł“ (U+0142) lässt sich in Windows-1252 nicht darstellen"),
                  std::string::npos)
            << got[k];
      }
      if (bad > 20) {
        EXPECT_EQ(got[20], "… und 5 weitere Probleme");
      }
      // The total counts the problems that were not shown too.
      EXPECT_EQ(got.back(), std::to_string(bad) + " Probleme in der Datei; nichts wurde gespeichert");
      EXPECT_EQ(game.Read("text.GER"), before);
    }
  }
}

TEST(CliTeam, ANewLineBreakTakesTheLanguagesForm) {
  struct TCase {
    const char* name;
    std::vector<std::string> ger;  // the game's GER before
    std::string want;              // entry 1 after "Spiel\nbeenden" arrived
  };
  // Neither "Beenden" nor ENG's "Quit" breaks: the language's other texts decide.
  const std::vector<TCase> cases = {
      {"the language breaks with CR LF", Ger, "Spiel\r\nbeenden"},
      {"the language breaks with LF", With(Ger, 3, "Zeile eins\nZeile zwei"), "Spiel\nbeenden"},
  };
  for (const auto& f : Formats()) {
    if (std::string(f.name) == "ods") continue;  // a cell's lines are paragraphs there; the LF is the reader's
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(f.name) + ", " + c.name);
      TGameDir game;
      MakeGame(game, c.ger);
      TScratchDir dir;
      const std::string exported = Export(game, f);
      // PO holds the break as the escape \n, CSV as a real LF inside a quoted field. Edited would
      // write the field without quotes, so Replaced is called directly.
      const std::string bytes = std::string(f.name) == "po" ? Replaced(exported, "msgstr \"Beenden\"", "msgstr \"Spiel\\nbeenden\"")
                                                            : Replaced(exported, ",Beenden,", ",\"Spiel\nbeenden\",");
      const auto r = Import(game, Save(dir, f, "ger", bytes));
      ASSERT_EQ(r.Status, 0) << r.Err;
      EXPECT_EQ(game.Read("text.GER"), OffsetTableFile(With(c.ger, 1, c.want)));
    }
  }
}

#ifndef _WIN32
TEST(CliTeam, EveryCellTheSpreadsheetConvertedIsListed) {
  TGameDir game;
  MakeGame(game);
  TScratchDir dir;
  // A cell without a type attribute is a number in XLSX, which is what a spreadsheet leaves behind
  // after converting a text.
  const auto number = [](const std::string& ref) { return "<c r=\"" + ref + "\"><v>7</v></c>"; };
  const std::string rows =
      "<row r=\"1\">" + SharedCell("A1", 0) + SharedCell("B1", 1) + SharedCell("C1", 2) + "</row>" +
      "<row r=\"2\">" + SharedCell("A2", 3) + SharedCell("B2", 4) + number("C2") + "</row>" +
      "<row r=\"3\">" + number("A3") + SharedCell("B3", 5) + number("C3") + "</row>";
  // The order gives the ids used by the SharedCell calls above: 0 to 2 are the header, 3 and 4 the
  // index and key of row 2, 5 the key of row 3.
  const std::string strings = Si("index") + Si("key") + Si("text") + Si("0") + Si("menu.start") + Si("menu.quit");
  const std::string file = dir.Str() + "/ger.xlsx";
  WriteFileBytes(file, ZipArchive(XlsxMembers(rows, strings)));
  const std::string before = game.Read("text.GER");
  const auto r = Import(game, file);
  EXPECT_EQ(r.Status, 1);
  const std::string how = " gespeichert, nicht als Text; bitte die Spalte als Text (Zahlenformat \"@\") formatieren und den Text neu eingeben\n";
  // The whole output is compared: row 3 must yield both its cells, A3 before C3, so reading goes
  // on after the first problem, even within a row.
  EXPECT_EQ(r.Err, file + ":2: Zelle C2 ist als Zahl" + how + file + ":3: Zelle A3 ist als Zahl" + how + file +
                       ":3: Zelle C3 ist als Zahl" + how + "3 Probleme in der Datei; nichts wurde gespeichert\n");
  EXPECT_EQ(game.Read("text.GER"), before);
}
#endif

}  // namespace
