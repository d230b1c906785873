// What an import or a check collects is facts: each problem carries its kind
// and the values its German is made of, with its place. The German itself is
// witnessed end to end by the command-line tests.
#include "commands/checking.h"
#include "exchange/changes.h"
#include "exchange/po.h"
#include "workbook/workbook.h"
#include "tests/support/textfiles.h"
#ifndef _WIN32
#include "tests/support/zipfiles.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace vorlix::formats;
using vorlix::test::TGameDir;

namespace {

// All cases read with this one code page, so whether a text can be stored depends on it alone:
// U+0142 has no byte in Windows-1252, which is what the case on the code page relies on.
const vorlix::TCodePage kCp1252 = vorlix::TCodePage::Windows1252();

// Two entries, "a.menu" and "b.menu".
vorlix::TTextTable Table() {
  // The cases count on this small table: 0 and 1 are the valid indexes and 7 is past the end. Each
  // entry's OrigIndex equals its slot, so an index in a record and a position in the table mean
  // the same entry.
  vorlix::TTextTable table;
  table.TextCount = 2;
  for (int i = 0; i < 2; ++i) {
    table.Texts[i].OrigIndex = i;
    table.Texts[i].Key = i == 0 ? "a.menu" : "b.menu";
    table.Texts[i].Text = "x";
  }
  return table;
}

// The problems of `records` as an import finds them: first in the records, then against the table.
std::vector<TImportProblem> RecordProblems(const std::vector<TRecord>& records,
                                           TRecordPlaces places = TRecordPlaces::Lines) {
  // One collection passes through both steps, so what the second finds joins what the first put
  // there. The overload of ChangesFromRecords used here fills it instead of throwing; the one
  // without it raises.
  TImportProblems problems;
  const auto table = Table();
  const auto changes = ChangesFromRecords(records, problems, places, kCp1252);
  FindChangeProblems(table, changes, problems, kCp1252);
  // Naming comes last, when both steps have added their problems. The "start not a record" case
  // depends on it: its header has no key column, yet "a.menu" is expected for index 0, and only
  // the table can supply that.
  problems.NameKeys(table, kCp1252);
  return problems.All();
}

#ifndef _WIN32
// Turns the exception of a reader that raises its problems into the list the case table compares.
// Any other exception passes through and fails the test.
std::vector<TImportProblem> RaisedProblems(const std::function<void()>& run) {
  try {
    run();
  } catch (const EImportProblems& e) {
    return e.Problems();
  }
  // A run that raises nothing yields an empty list, which the loop over the cases rejects before
  // it looks at a problem.
  return {};
}
#endif

TEST(ImportProblems, EachIsItsKindWithItsFactsAndPlace) {
  using K = TFormatErrorKind;
  // A record is its line or row number followed by its fields; the header's fields give the
  // columns and the count that later records must match.
  const TRecord header = {1, {"index", "key", "text"}};
  const TRecord withStart = {1, {"index", "text", "start"}};
  struct TCase {
    const char* name;
    // The call is stored, not its result, so each case runs under its own trace. The lambdas hold
    // the two headers by reference, which is sound because those outlive the table of cases.
    std::function<std::vector<TImportProblem>()> run;
    int line;
    // Filled only with places given as cells: the column letter comes from the field and the
    // number from the record, so the first field of record 4 is "A4" and the second of record 5 is
    // "B5".
    std::string cell;
    std::optional<int> index;
    std::string key;
    TFormatErrorKind kind;
    // The default does nothing but must be there: calling an empty std::function throws, and
    // several cases have no further facts to compare.
    std::function<void(const TFormatErrorFacts&)> facts = [](const TFormatErrorFacts&) {};
  };
  const std::vector<TCase> cases = {
      {"no header", [] { return RecordProblems({}); }, 1, "", std::nullopt, "", K::HeaderMissing},
      {"header without text", [] { return RecordProblems({{1, {"index", "key"}}}); }, 1, "", std::nullopt, "",
       K::HeaderWithoutColumns},
      {"short record", [&] { return RecordProblems({header, {2, {"0", "a.menu"}}}); }, 2, "", std::nullopt, "",
       K::FieldCount,
       [](const auto& f) {
         // Value counts the fields of the record, Found those of the header: two against three.
         EXPECT_EQ(f.Value, 2);
         EXPECT_EQ(f.Found, 3);
       }},
      {"not an index, in a cell", [&] { return RecordProblems({header, {4, {"-1", "b.menu", "y"}}}, TRecordPlaces::Cells); },
       4, "A4", std::nullopt, "b.menu", K::NotAnIndex, [](const auto& f) { EXPECT_EQ(f.Detail, "-1"); }},
      {"text beyond the code page", [&] { return RecordProblems({header, {2, {"1", "b.menu", "\xC5\x82"}}}); }, 2, "", 1,
       "b.menu", K::TextUnrepresentable,
       [](const auto& f) {
         // The bytes C5 82 are UTF-8 for one character: 5 * 64 + 2 = 322, which is 0x142.
         EXPECT_EQ(f.CodePoint, U'\u0142');
         EXPECT_EQ(f.Other, "Windows-1252");
       }},
      {"start not a record", [&] { return RecordProblems({withStart, {2, {"0", "y", "12345678"}}}); }, 2, "", 0,
       "a.menu", K::BadStart, [](const auto& f) { EXPECT_EQ(f.Detail, "12345678"); }},
      {"no such index", [&] { return RecordProblems({header, {2, {"7", "", "y"}}}); }, 2, "", std::nullopt, "",
       K::NoSuchIndex,
       [](const auto& f) {
         // Limit is the number of entries, so the highest index accepted is 1.
         EXPECT_EQ(f.Entry, 7);
         EXPECT_EQ(f.Limit, 2);
       }},
      {"index twice", [&] { return RecordProblems({header, {2, {"1", "b.menu", "y"}}, {3, {"1", "b.menu", "z"}}}); }, 3,
       "", 1, "b.menu", K::IndexTwice,
       [](const auto& f) {
         EXPECT_EQ(f.Entry, 1);
         EXPECT_EQ(f.Value, 2);
       }},
      {"key of another entry, in its cell",
       [&] { return RecordProblems({header, {5, {"0", "b.menu", "y"}}}, TRecordPlaces::Cells); }, 5, "B5", std::nullopt,
       "", K::KeyMismatch,
       [](const auto& f) {
         // Key is what the record claims and Other what the table holds at that index. The
         // problem's own index and key stay empty; the facts carry both sides.
         EXPECT_EQ(f.Entry, 0);
         EXPECT_EQ(f.Key, "b.menu");
         EXPECT_EQ(f.Other, "a.menu");
       }},
      {"po message without msgctxt",
       [] { return ReadPoChanges("msgid \"\"\nmsgstr \"\"\n\nmsgid \"x\"\nmsgstr \"y\"\n", Table(), kCp1252).Problems.All(); },
       4, "", std::nullopt, "", K::PoNoContext},
      {"po message of no entry",
       [] {
         return ReadPoChanges("msgid \"\"\nmsgstr \"\"\n\nmsgctxt \"c.menu\"\nmsgid \"x\"\nmsgstr \"y\"\n", Table(), kCp1252)
             .Problems.All();
       },
       4, "", std::nullopt, "", K::UnknownEntry, [](const auto& f) { EXPECT_EQ(f.Key, "c.menu"); }},
      {"po message with plural forms",
       [] {
         return ReadPoChanges("msgid \"\"\nmsgstr \"\"\n\nmsgctxt \"a.menu\"\nmsgid \"x\"\nmsgid_plural \"xs\"\n"
                              "msgstr[0] \"y\"\n",
                              Table(), kCp1252)
             .Problems.All();
       },
       4, "", std::nullopt, "a.menu", K::PoPlural},
#ifndef _WIN32
      {"workbook cell stored as a number",
       [] {
         using namespace vorlix::test;
         // Row 1 takes its two headings from the shared strings. The cells of row 2 have no type
         // attribute, which makes them numbers in this format, so A2 is refused although its 0
         // would be a valid index.
         const std::string rows = "<row r=\"1\">" + SharedCell("A1", 0) + SharedCell("B1", 1) +
                                  "</row><row r=\"2\"><c r=\"A2\"><v>0</v></c><c r=\"B2\"><v>12</v></c></row>";
         return RaisedProblems([&] {
           ReadWorkbook(ZipArchive(XlsxMembers(rows, Si("index") + Si("text"))), TWorkbookKind::Xlsx, kCp1252);
         });
       },
       2, "", std::nullopt, "", K::CellIsNumber, [](const auto& f) { EXPECT_EQ(f.Cell, "A2"); }},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problems = c.run();
    // This has to be an ASSERT, since front() on an empty vector is undefined. Only the first
    // problem is compared; a case may yield more.
    ASSERT_FALSE(problems.empty());
    const TImportProblem& p = problems.front();
    EXPECT_EQ(p.Facts.Kind, c.kind) << FormatErrorText(p.Facts);
    EXPECT_EQ(p.Line, c.line);
    EXPECT_EQ(p.Cell, c.cell);
    EXPECT_EQ(p.Index, c.index);
    EXPECT_EQ(p.Key, c.key);
    c.facts(p.Facts);
  }
}

// A file's problems come together, in the order of their lines, each with its own facts.
TEST(ImportProblems, AllOfAFileAreRaisedInTheOrderOfTheirLines) {
  const std::vector<TRecord> records = {{1, {"index", "text"}}, {2, {"x", "y"}}, {3, {"1"}}};
  try {
    ChangesFromRecords(records, kCp1252);
    ADD_FAILURE() << "no problems raised";
  } catch (const EImportProblems& e) {
    ASSERT_EQ(e.Problems().size(), 2u);
    EXPECT_EQ(e.Problems()[0].Facts.Kind, TFormatErrorKind::NotAnIndex);
    EXPECT_EQ(e.Problems()[1].Facts.Kind, TFormatErrorKind::FieldCount);
    EXPECT_EQ(e.Kind(), TFormatErrorKind::Problems);
    // The exception as a whole has the summary kind and takes the line of its first problem.
    EXPECT_EQ(e.Line(), 2);
    EXPECT_STREQ(e.InFile("de.csv").what(),
                 "de.csv:2: \"x\" ist kein Index\nde.csv:3: 1 Felder statt 2\n"
                 "2 Probleme in der Datei; nichts wurde gespeichert");
  }
}

// The check's problems, found in games damaged in one way each.
TEST(CheckProblems, EachIsItsKindWithItsFacts) {
  using P = TCheckProblem;
  using vorlix::test::OffsetTableFile;
  using vorlix::test::RawFile;
  struct TCase {
    const char* name;
    // Applied to a complete game just before the check, so each case states only what it breaks.
    std::function<void(const TGameDir&)> damage;
    // "DBG" stands for a problem in the keys themselves, which belongs to no single language.
    std::string language;
    std::optional<int> index;
    std::string key;
    P::TKind kind;
    std::function<void(const P&)> facts = [](const P&) {};
  };
  const std::vector<TCase> cases = {
      {"repeated key", [](const TGameDir& g) { g.Keys({"a", "b", "a"}); }, "DBG", 2, "a", P::DuplicateKey,
       [](const P& p) { EXPECT_EQ(p.FirstIndex, 0); }},
      {"wide file missing", [](const TGameDir& g) { std::filesystem::remove(g.TextFile("unicodeText.GER")); }, "GER",
       std::nullopt, "", P::Unreadable,
       [](const P& p) {
         EXPECT_EQ(p.File, "unicodeText.GER");
         // ASSERT leaves only this lambda, which is enough to keep the next line from reading an
         // empty Fault.
         ASSERT_TRUE(p.Fault);
         EXPECT_EQ(p.Fault->Kind, vorlix::TErrorKind::NotFound);
       }},
      {"fewer entries than keys", [](const TGameDir& g) { g.Language("GER", {"x", "y"}); }, "GER", std::nullopt, "",
       P::CountsDiffer,
       [](const P& p) {
         EXPECT_EQ(p.File, "text.GER");
         EXPECT_EQ(p.OtherFile, "text.dbg");
         EXPECT_EQ(p.Count, 2);
         EXPECT_EQ(p.Expected, 3);
       }},
      {"text offset outside the file",
       [](const TGameDir& g) {
         // "%d" and its zero take bytes 12 to 14, so "y" starts at 15, while 400 lies far past the
         // five bytes of text. The length 5 is passed because the literal would otherwise end at
         // its first zero.
         g.Write("text.GER", RawFile({12, 15, 400}, std::string("%d\0y\0", 5)));
         g.Write("unicodeText.GER", OffsetTableFile({"%d", "y", "w"}, true));
       },
       "GER", 2, "c",
       P::OffsetOutsideFile,
       [](const P& p) {
         EXPECT_EQ(p.Offset, 400);
         ASSERT_TRUE(p.Fault);
         EXPECT_EQ(p.Fault->Kind, vorlix::TErrorKind::ReadPastEnd);
       }},
      {"wide text differs",
       [](const TGameDir& g) {
         g.Write("text.GER", OffsetTableFile({"%d", "yz", "w"}));
         g.Write("unicodeText.GER", OffsetTableFile({"%d", "yq", "w"}, true));
       },
       "GER", 1, "b", P::WideDiffers,
       [](const P& p) {
         EXPECT_EQ(p.OtherFile, "text.GER");
         // Positions count from 1: "yq" and "yz" part at their second character. Unit is what the
         // wide file has, Wanted what the narrow one has.
         EXPECT_EQ(p.Position, 2);
         EXPECT_EQ(p.Unit, unsigned('q'));
         EXPECT_EQ(p.Wanted, unsigned('z'));
       }},
      {"control character", [](const TGameDir& g) { g.Language("GER", {"%d", "y\x01", "w"}); }, "GER", 1, "b", P::Text,
       [](const P& p) {
         EXPECT_EQ(p.TextProblem.Kind, TTextProblem::ControlCharacter);
         EXPECT_EQ(p.TextProblem.Byte, 1);
         EXPECT_EQ(p.TextProblem.Position, 2);
       }},
      {"placeholders of the reference missing", [](const TGameDir& g) { g.Language("GER", {"Punkte", "y", "w"}); },
       "GER", 0, "a", P::Text,
       [](const P& p) {
         // The German text has no placeholder, the English "%d points" has one, so Mine is empty
         // and Theirs holds "%d".
         EXPECT_EQ(p.TextProblem.Kind, TTextProblem::PlaceholdersDiffer);
         EXPECT_EQ(p.TextProblem.ReferenceCode, "ENG");
         EXPECT_EQ(p.TextProblem.Mine, std::vector<std::string>{});
         EXPECT_EQ(p.TextProblem.Theirs, std::vector<std::string>{"%d"});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameDir game;
    // Each case gets a fresh directory with three keys and two languages that agree in count and
    // placeholders. The damage must come after these writes, or they would overwrite it.
    game.Keys({"a", "b", "c"});
    game.Language("ENG", {"%d points", "y", "w"});
    game.Language("GER", {"%d Punkte", "y", "w"});
    c.damage(game);
    TCheckRequest request{vorlix::TLanguageCodePages(kCp1252)};
    request.InstallDir = game.Dir();
    request.Codes = {"GER"};
    request.ReferenceCode = "ENG";
    const TCheckResult result = CheckGame(request);
    // Exactly one problem is demanded, so a fault that also sets off a second report fails here.
    // The message tests for an empty list because it is built for a count of zero too.
    ASSERT_EQ(result.Problems.size(), 1u) << (result.Problems.empty() ? "" : CheckProblemText(result.Problems[0]));
    const P& p = result.Problems[0];
    EXPECT_EQ(p.Kind, c.kind) << CheckProblemText(p);
    EXPECT_EQ(p.Language, c.language);
    EXPECT_EQ(p.Index, c.index);
    EXPECT_EQ(p.Key, c.key);
    c.facts(p);
  }
}

}  // namespace
