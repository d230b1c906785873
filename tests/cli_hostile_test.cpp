// Files from others, made hostile: every one is refused in German, within a
// memory limit of 512 MiB (RLIMIT_AS), and the game's files stay as they
// were. Input from a pipe is read once, whatever its format.
#include "support/runcli.h"
#include "support/textfiles.h"
#include "support/zipfiles.h"
#include "files/errors.h"
#include "files/fileio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>

using namespace vorlix::test;

namespace {

// Every TGame starts from these four entries. Tests of a successful import name the untouched ones
// again in the file they expect.
const std::vector<std::string> Keys = {"a", "b", "c", "d"};
const std::vector<std::string> Texts = {"eins", "zwei", "drei", "vier"};

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space for its shadow memory,
// so no address-space limit can hold it; the normal build checks the limit.
constexpr char LimitedStart[] = "exec \"$0\" \"$@\"";
#else
// The limit is 512 * 1024 * 1024 bytes. exec replaces the shell, so the status that comes back is
// the program's own.
constexpr char LimitedStart[] = "exec prlimit --as=536870912 \"$0\" \"$@\"";
#endif

// vorlix-cli in the game, under the memory limit, its standard input from
// the shell command `feed` when one is given.
TRun Limited(const TGameDir& game, const std::vector<std::string>& args, const std::string& feed = "") {
  // After -c and the script, the shell takes the next argument as $0 and the others as $@. The
  // program's path therefore becomes $0, and paths and options reach it unchanged without quoting.
  // With a feed, the limit applies only to the right side of the pipe, and the status of the
  // pipeline is that of vorlix-cli, its last command.
  std::vector<std::string> all = {"-c", (feed.empty() ? "" : feed + " | ") + LimitedStart,
                                  VORLIX_CLI, "--install-dir", game.Dir()};
  all.insert(all.end(), args.begin(), args.end());
  return vorlix::test::Run("/bin/sh", all);
}

// A game with GER written and a copy of both its text files, the 8-bit one and the Unicode one.
// The copies must be taken after WriteLanguage, as they are what a refused import is measured
// against.
struct TGame {
  TGameDir Dir;
  std::string Before8, Before16;
  TGame() {
    Dir.WriteLanguage("GER", Keys, Texts);
    Before8 = Dir.Read("text.GER");
    Before16 = Dir.Read("unicodeText.GER");
  }
  void ExpectUnchanged() const {
    EXPECT_EQ(Dir.Read("text.GER"), Before8);
    EXPECT_EQ(Dir.Read("unicodeText.GER"), Before16);
  }
};

struct THostile {
  // Not owned: the string behind it must outlive the case.
  const char* Name;
  // With its dot. ExpectRefused passes no --format, so the name it builds from this is the only
  // hint at the format on the command line.
  std::string Extension;
  std::string Bytes;
  std::string Want;  // the German refusal, after "FILE: " (or "FILE:LINE: ")
};

// Imports one hostile file into a fresh game under the memory limit. A crash or a failed
// allocation would not give status 1 together with the wanted sentence, so these two checks also
// show that the refusal was deliberate.
void ExpectRefused(const THostile& h) {
  SCOPED_TRACE(h.Name);
  TGame game;
  TScratchDir dir;
  const std::string file = dir.Str() + "/hostile" + h.Extension;
  WriteFileBytes(file, h.Bytes);
  const TRun r = Limited(game.Dir, {"import", "GER", file});
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_NE(r.Err.find(h.Want), std::string::npos) << r.Err;
  // The message must start with the path and a colon, which fits both "FILE: " and "FILE:LINE: ".
  EXPECT_EQ(r.Err.rfind(file + ":", 0), 0u) << r.Err;
  EXPECT_EQ(r.Out, "");
  game.ExpectUnchanged();
}

const std::string Header = "<row r=\"1\">" + SharedCell("A1", 0) + SharedCell("B1", 1) + "</row>";
// Cells of an .xlsx name their text by its number in this table: 0 and 1 are the headings, 2 is
// the index "1" and 3 the text "x". The tests below count on these numbers.
const std::string HeaderStrings = Si("index") + Si("text") + Si("1") + Si("x");

// Builds a whole workbook from rows placed after the header row. Own strings must be appended to
// HeaderStrings, or the headings would point to other texts.
std::string Xlsx(const std::string& rows, const std::string& strings = HeaderStrings) {
  return ZipArchive(XlsxMembers(Header + rows, strings));
}

std::string OdsHeader() { return "<table:table-row>" + OdsCell("index") + OdsCell("text") + "</table:table-row>"; }
// An .ods cell carries its text itself, so no string table has to be kept in step.
std::string OdsRow(const std::string& index, const std::string& text) {
  return "<table:table-row>" + OdsCell(index) + OdsCell(text) + "</table:table-row>";
}

}  // namespace

TEST(CliWorkbook, RefusesHostileWorkbooksWithinBoundedMemory) {
  std::vector<THostile> cases;
  {
    // 1.9 kB that claim 4 GiB: a reader believing the claim would allocate it.
    auto members = XlsxMembers(Header, HeaderStrings);
    // Member 4 is the sheet, member 5 the shared strings. 0xFFFFFFF0 is 4,294,967,280, the number
    // the message must repeat.
    members[4].ClaimedSize = 0xFFFFFFF0u;
    cases.push_back({"claimed 4 GiB", ".xlsx", ZipArchive(members),
                     "\"xl/worksheets/sheet1.xml\" gibt an, 4.294.967.280 Byte zu enthalten; erlaubt sind höchstens 64 MiB"});
  }
  {
    // The same claim behind an end record that counts no files: a reader that
    // walks the directory to its end still meets it.
    auto members = XlsxMembers(Header, HeaderStrings);
    members[4].ClaimedSize = 0xFFFFFFF0u;
    std::string zip = ZipArchive(members);
    // The end record of a Zip archive without a comment takes the last 22 bytes, so size - 14 is
    // its offset 8. The four bytes there are the two entry counts, for this disk and in total, and
    // both become zero.
    zip.replace(zip.size() - 14, 4, 4, '\0');
    cases.push_back({"no files counted", ".xlsx", zip,
                     "keine lesbare .xlsx-Datei: das Inhaltsverzeichnis des Zip-Archivs ist beschädigt"});
  }
  {
    // Shared strings that honestly unpack to 512 MiB.
    auto members = XlsxMembers(Header, HeaderStrings);
    members[5].Data = Si(std::string((1 << 20) - 32, 'a'));
    // A string of about 1 MiB is written 512 times. It packs to very little, so the size of the
    // archive gives no warning.
    members[5].Repeat = 512;
    cases.push_back({"shared strings bomb", ".xlsx", ZipArchive(members), "erlaubt sind höchstens 64 MiB je Datei"});
  }
  {
    // Claims 1 KiB and holds 256 MiB.
    auto members = XlsxMembers(Header, HeaderStrings);
    members[5].Data = Si(std::string((1 << 20) - 32, 'a'));
    members[5].Repeat = 256;
    // A claim of 1 KiB passes every test of the claimed size, so this one can only be caught by
    // counting the bytes while they are unpacked.
    members[5].ClaimedSize = 1024;
    cases.push_back({"claim lower than the content", ".xlsx", ZipArchive(members),
                     "\"xl/sharedStrings.xml\" gibt an, 1 KiB zu enthalten, entpackt sich aber zu mehr"});
  }
  {
    // A header cell at the last column, and 100,000 rows reaching to it.
    std::string rows;
    // XFD is column 16,384, so a full grid for these 100,000 rows would need over 1.6 billion
    // cells. The header already breaks the limit of 256 columns, hence XFD1 is the cell named.
    for (int r = 2; r <= 100001; ++r)
      rows += "<row r=\"" + std::to_string(r) + "\">" + SharedCell("A" + std::to_string(r), 2) +
              SharedCell("XFD" + std::to_string(r), 3) + "</row>";
    const std::string header =
        "<row r=\"1\">" + SharedCell("A1", 0) + SharedCell("B1", 1) + SharedCell("XFD1", 1) + "</row>";
    cases.push_back({"column XFD, 100,000 rows", ".xlsx", ZipArchive(XlsxMembers(header + rows, HeaderStrings)),
                     "Zelle XFD1 liegt außerhalb des Bereichs, den eine Sprache braucht (höchstens 65.536 Zeilen "
                     "und 256 Spalten, A bis IV)"});
  }
  // So many letters give a column number beyond 32 bits. If it wrapped around, the cell could seem
  // to lie within the range.
  cases.push_back({"reference AAAAAAAAAAAAAA2", ".xlsx",
                   Xlsx("<row r=\"2\">" + SharedCell("A2", 2) + SharedCell("AAAAAAAAAAAAAA2", 3) + "</row>"),
                   "liegt außerhalb des Bereichs, den eine Sprache braucht"});
  // The last row an .xlsx can have. A single row is enough to show that the row number itself is
  // bounded, not just the number of rows present.
  cases.push_back({"row 1,048,576", ".xlsx",
                   Xlsx("<row r=\"1048576\">" + SharedCell("A1048576", 2) + SharedCell("B1048576", 3) + "</row>"),
                   "Zelle A1048576 liegt außerhalb"});
  {
    std::string rows;
    // One header and 4,096 entries end at row 4097, so row 4098 is the first too many and the one
    // reported; the loop goes one row further. All rows repeat index 1, yet the message must name
    // the row limit.
    for (int r = 2; r <= 4099; ++r)
      rows += "<row r=\"" + std::to_string(r) + "\">" + SharedCell("A" + std::to_string(r), 2) + "</row>";
    cases.push_back({"more rows than entries", ".xlsx", Xlsx(rows),
                     ":4098: mehr Zeilen mit Inhalt, als eine Sprache Einträge haben kann (höchstens 4.096 und die "
                     "Kopfzeile)"});
  }
  // The bad string gets number 4, which no cell uses. The workbook is refused all the same, as the
  // table of strings must be readable as a whole.
  cases.push_back({"undeclared entity", ".xlsx", Xlsx("<row r=\"2\">" + SharedCell("A2", 2) + SharedCell("B2", 3) + "</row>",
                                                      HeaderStrings + Si("a&xxe;b")),
                   "xl/sharedStrings.xml enthält die unbekannte XML-Entität \"&xxe;\""});
  cases.push_back({"damaged XML", ".xlsx",
                   ZipArchive(XlsxMembers(Header, "</sst>")),  // closed twice
                   "xl/sharedStrings.xml ist kein fehlerfreies XML (Zeile 1"});
  {
    auto members = XlsxMembers(Header, HeaderStrings);
    // Nested entities of this kind grow with each level: c stands for 8 * 8 * 10 = 640 characters.
    // No text uses them here; the declaration alone is the reason for the refusal.
    members[5].Head = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><sst>";
    cases.push_back({"entities in a document type", ".xlsx", ZipArchive(members),
                     "keine lesbare .xlsx-Datei: xl/sharedStrings.xml enthält eine Dokumenttyp-Deklaration"});
  }
  // The table holds strings 0 to 3, so 4 is the first number past its end.
  cases.push_back({"a shared string that is not there", ".xlsx",
                   Xlsx("<row r=\"2\">" + SharedCell("A2", 2) + SharedCell("B2", 4) + "</row>"),
                   "Zelle B2 in xl/worksheets/sheet1.xml verweist auf einen gemeinsamen Text, den es nicht gibt"});
  // The first four bytes are the signature of a real Zip entry, so looking at the start of the
  // file is not enough to accept it.
  cases.push_back({"not a zip archive", ".xlsx", "PK\x03\x04 ist kein Archiv",
                   "keine lesbare .xlsx-Datei: kein Zip-Archiv (sein Inhaltsverzeichnis fehlt)"});
  {
    // A million rows, each with cells: content.xml unpacks to 100 MiB.
    auto members = OdsMembers(OdsHeader());
    // The header row moves into Head, since Data is the part that gets repeated. This leaves one
    // header followed by a million equal rows.
    members[2].Head += members[2].Data;
    members[2].Data = OdsRow("2", "y");
    members[2].Repeat = 1000000;
    cases.push_back({"a million rows", ".ods", ZipArchive(members), "\"content.xml\" gibt an,"});
  }
  {
    std::string rows = OdsHeader();
    // Together with the header that makes 70,001 rows, and A65537 is the first cell past the
    // limit. The message names the cell range here, although the limit of 4,096 entries is
    // exceeded as well.
    for (int r = 0; r < 70000; ++r) rows += OdsRow("1", "x");
    cases.push_back({"70,000 rows", ".ods", ZipArchive(OdsMembers(rows)), "Zelle A65537 liegt außerhalb"});
  }
  // One short element stands for 16,000 filled cells. IW is column 257, the first after IV, so the
  // repetition must meet the limit before it is written out.
  cases.push_back({"a cell repeated over 16,000 columns", ".ods",
                   ZipArchive(OdsMembers(OdsHeader() +
                                         "<table:table-row><table:table-cell table:number-columns-repeated=\"16000\" "
                                         "office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
                                         "</table:table-row>")),
                   "Zelle IW2 liegt außerhalb"});
  cases.push_back({"undeclared entity", ".ods", ZipArchive(OdsMembers(OdsHeader() + OdsRow("1", "a&xxe;b"))),
                   "content.xml enthält die unbekannte XML-Entität \"&xxe;\""});
  for (const auto& h : cases) ExpectRefused(h);
}

// Archives found by fuzzing (fuzz_workbook) on which the reader once
// allocated gigabytes or read past the end of its buffer (and aborted): their
// end record counts no files while the archive holds some.
TEST(CliWorkbook, RefusesArchivesTheFuzzerFound) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"zip-error-2gib.xlsx", "keine lesbare .xlsx-Datei: das Archiv enthält keine Arbeitsmappe (xl/workbook.xml fehlt)"},
      {"malformed-xml-4gib.xlsx", "keine lesbare .xlsx-Datei: das Archiv enthält keine Arbeitsmappe"},
      {"parser-overrun.ods", "keine lesbare .ods-Datei: content.xml fehlt im Archiv"},
  };
  for (const auto& [name, want] : files) {
    // These files are kept on disk and copied under a new name by ExpectRefused, so their own
    // directory is never handed to the program.
    const std::filesystem::path file = std::filesystem::path(VORLIX_HOSTILE_DIR) / name;
    // The name pointer refers to a string in files, which lives until the loop is done.
    ExpectRefused({name.c_str(), file.extension().string(), ReadFileBytes(file), want});
  }
}

// An empty string of an .xlsx (<t></t>, <t/>) is read as empty, not as the
// string before it.
TEST(CliWorkbook, EmptySharedStringsImportEmpty) {
  TGame game;
  TScratchDir dir;
  const std::string file = dir.Str() + "/empty.xlsx";
  // The numbers go on after the four of HeaderStrings: 4 "X", 5 "2", 6 empty, 7 "3", 8 "ab" with
  // an empty second run, 9 empty, 10 "0". A reader that skipped an empty string would shift every
  // number after it.
  const std::string strings = HeaderStrings + Si("X") + Si("2") + Si("") + Si("3") +
                              "<si><r><t>ab</t></r><r><t></t></r></si>" + "<si><t/></si>" + Si("0");
  // index 1 "X", index 2 "", index 3 "ab"; then index 0 the self-closed empty one.
  std::string rows = "<row r=\"2\">" + SharedCell("A2", 2) + SharedCell("B2", 4) + "</row>" + "<row r=\"3\">" +
                     SharedCell("A3", 5) + SharedCell("B3", 6) + "</row>" + "<row r=\"4\">" + SharedCell("A4", 7) +
                     SharedCell("B4", 8) + "</row>" + "<row r=\"5\">" + SharedCell("A5", 10) +
                     SharedCell("B5", 9) + "</row>";
  WriteFileBytes(file, Xlsx(rows, strings));
  const TRun r = Limited(game.Dir, {"import", "GER", file});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The rows came in the order 1, 2, 3, 0, but each text lands at the index its row names, and an
  // empty text replaces the old one.
  EXPECT_EQ(game.Dir.Read("text.GER"), OffsetTableFile({"", "X", "", "ab"}));
}

// What spreadsheet programs write beyond our own export: a first sheet found
// through the relationships under another name, inline strings with a
// phonetic run; in .ods runs of spaces, line breaks and paragraphs, comments
// on a cell and runs of empty rows and columns.
TEST(CliWorkbook, ReadsWhatSpreadsheetsWrite) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // The two runs "in" and "line" join to one text. The "no" in rPh is a reading aid and must not
  // become part of it.
  auto xlsx = XlsxMembers(Header + "<row r=\"2\">" + SharedCell("A2", 2) +
                              "<c r=\"B2\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r>"
                              "<rPh sb=\"0\" eb=\"1\"><t>no</t></rPh></is></c></row>",
                          HeaderStrings);
  // The first sheet listed is the one to import, whatever its sheetId: "Texte" has sheetId 2 and
  // leads through rId7 to its file.
  xlsx[2].Data = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rel +
                 "\"><sheets><sheet name=\"Texte\" sheetId=\"2\" r:id=\"rId7\"/>"
                 "<sheet name=\"Andere\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  // The targets come in three spellings: relative, absolute from the root of the package, and with
  // a leading "./". They have to be resolved before they match the names in the archive.
  xlsx[3].Data = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                 "<Relationship Id=\"rId7\" Type=\"" + rel + "/worksheet\" Target=\"/xl/worksheets/texte.xml\"/>"
                 "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"./sharedStrings.xml\"/>"
                 "</Relationships>";
  // No member is called sheet1.xml any more, so a reader that took that name for granted would
  // find nothing.
  xlsx[4].Name = "xl/worksheets/texte.xml";
  // The runs of empty cells and rows reach far past 256 columns and 65,536 rows and must be let
  // through, since they hold no content; compare the filled run that is refused above. The comment
  // "Notiz" stays out of the text, text:s gives two spaces, and the line break and the second
  // paragraph each give one newline.
  const std::string ods =
      ZipArchive(OdsMembers(OdsHeader() +
                            "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell "
                            "table:number-columns-repeated=\"1024\"/></table:table-row><table:table-row>" +
                            OdsCell("1") +
                            "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>Notiz"
                            "</text:p></office:annotation><text:p>a<text:s text:c=\"2\"/>b</text:p><text:p>c"
                            "<text:line-break/>d<text:span>e</text:span></text:p></table:table-cell>"
                            "<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row>"
                            "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
                            "table:number-columns-repeated=\"1024\"/></table:table-row>"));
  for (const auto& [name, bytes, want] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"in.xlsx", ZipArchive(xlsx), "inline"}, {"in.ods", ods, "a  b\nc\nde"}}) {
    SCOPED_TRACE(name);
    TGame game;
    TScratchDir dir;
    const std::string file = dir.Str() + "/" + name;
    WriteFileBytes(file, bytes);
    const TRun r = Limited(game.Dir, {"import", "GER", file});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(game.Dir.Read("text.GER"), OffsetTableFile({"eins", want, "drei", "vier"}));
  }
}

TEST(CliPo, RefusesZeroBytesWithTheirLine) {
  const std::string head = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgctxt \"b\"\nmsgid \"zwei\"\n";
  // Most cases hold the escape as plain characters, and the zero only appears when the reader
  // decodes it. The raw byte needs the explicit length of 13, because a string built from the
  // literal alone would end at the zero.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"octal \\000", "msgstr \"a\\000b\"\n"},
      {"octal \\0", "msgstr \"a\\0b\"\n"},
      {"hex \\x00", "msgstr \"a\\x00\"\n"},
      {"raw byte", std::string("msgstr \"a\0b\"\n", 13)},
      {"continued line", "msgstr \"a\"\n\"\\000b\"\n"},
  };
  for (const auto& [name, tail] : cases) {
    // The continued text has its zero in the second line of the tail, so the line reported must be
    // 8 and not the 7 where msgstr began.
    const int line = 7 + (std::string(name) == "continued line" ? 1 : 0);
    ExpectRefused({name, ".po", head + tail,
                   ":" + std::to_string(line) + ": das Zeichen U+0000 ist in einem Text nicht erlaubt"});
  }
}

// The same file through a pipe, in each format: imported as from the disk.
TEST(CliPo, EveryFormatIsReadOnceFromAPipe) {
  // Serves only to export a real workbook that already holds "ZWEI"; the imports go into fresh
  // games.
  TGame source;
  source.Dir.WriteLanguage("GER", Keys, {"eins", "ZWEI", "drei", "vier"});
  TScratchDir dir;
  const std::string csv = dir.Str() + "/ger.csv", po = dir.Str() + "/ger.po", xlsx = dir.Str() + "/ger.xlsx",
                    ods = dir.Str() + "/ger.ods";
  WriteFileBytes(csv, "index,text\n1,ZWEI\n");
  WriteFileBytes(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "msgctxt \"b\"\nmsgid \"zwei\"\nmsgstr \"ZWEI\"\n");
  ASSERT_EQ(vorlix::test::Run(VORLIX_CLI, {"--install-dir", source.Dir.Dir(), "export", "GER", "-o", xlsx}).Status, 0);
  WriteFileBytes(ods, ZipArchive(OdsMembers(OdsHeader() + OdsRow("1", "ZWEI"))));
  for (const auto& [file, format] : std::vector<std::pair<std::string, std::string>>{
           {csv, "csv"}, {po, "po"}, {xlsx, "xlsx"}, {ods, "ods"}}) {
    SCOPED_TRACE(format);
    TGame game;
    // /dev/stdin has no extension, so the format is given. A pipe cannot be rewound: a reader that
    // opened the input twice, or looked at its start and began again, would miss what it had
    // already taken.
    const TRun r = Limited(game.Dir, {"import", "GER", "/dev/stdin", "--format", format, "--ignore-start"}, "cat '" + file + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The exported workbook holds all four texts, the other files just entry 1. In each format a
    // single text differs from the game, so the count is the same.
    EXPECT_EQ(r.Out.rfind("1 Text geändert.\n", 0), 0u) << r.Out;
    EXPECT_EQ(game.Dir.Read("text.GER"), OffsetTableFile({"eins", "ZWEI", "drei", "vier"}));
  }
}

TEST(CliCsvHostile, RefusesHugeInputsWithinBoundedMemory) {
  struct TCase {
    const char* name;
    std::string feed;  // a shell command writing the CSV, or empty for `file`
    // Writes the file to import at the given path. A case has either this or a feed, and the loop
    // chooses the command line by whether the feed is empty.
    std::function<void(const std::string&)> make;
    std::string want;
  };
  const std::string records = "awk 'BEGIN { print \"index,text\"; for (i = 0; i < 5000000; i++) print \"1,x\" }'";
  // The quotation mark opens a field that never closes, so no record is ever complete and only the
  // size limit can end the reading. The braces send the output of both commands into the one pipe.
  const std::string hugeField = "{ printf 'index,text\\n0,\"'; head -c 1181116006 /dev/zero | tr '\\000' a; }";
  const std::vector<TCase> cases = {
      {"5 million records from a pipe", records, nullptr,
       "/dev/stdin:4098: mehr Datensätze, als eine Sprache Einträge haben kann (höchstens 4.096 und die Kopfzeile)"},
      {"5 million records in a file", "",
       [&](const std::string& path) { ASSERT_EQ(std::system((records + " >'" + path + "'").c_str()), 0); },
       ":4098: mehr Datensätze, als eine Sprache Einträge haben kann"},
      {"a field of 1.1 GiB from a pipe", hugeField, nullptr,
       "/dev/stdin: die Datei ist größer als 64 MiB, mehr als eine Sprache mit 4096 Einträgen braucht"},
      {"a sparse file of 1.1 GiB", "",
       [](const std::string& path) {
         WriteFileBytes(path, "index,text\n0,\"");
         // Grows the file to 1.1 GiB of zero bytes, which a file system with sparse files does not
         // have to store.
         std::filesystem::resize_file(path, 1181116006);
       },
       ": die Datei ist größer als 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGame game;
    TScratchDir dir;
    const std::string file = dir.Str() + "/huge.csv";
    // Empty for the pipe cases, where no file is written and none is named on the command line.
    if (c.make) c.make(file);
    const TRun r = c.feed.empty() ? Limited(game.Dir, {"import", "GER", file})
                                  : Limited(game.Dir, {"import", "GER", "/dev/stdin", "--format", "csv"}, c.feed);
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_NE(r.Err.find(c.want), std::string::npos) << r.Err;
    game.ExpectUnchanged();
  }
}

// The system's reasons that used to reach the user as "E/A-Fehler 17" and "E/A-Fehler 40".
TEST(CliLinks, SystemErrorsAreSaidInGerman) {
  TGame game;
  const auto text = game.Dir.TextDir();
  // create_symlink fails if the name is taken, so the file has to go first.
  std::filesystem::remove(text / "text.GER");
  // The two links point at each other, relative to their own directory, so opening text.GER can
  // never reach a file and the system gives up with an error.
  std::filesystem::create_symlink("loop", text / "text.GER");
  std::filesystem::create_symlink("text.GER", text / "loop");
  const TRun r = vorlix::test::Run(VORLIX_CLI, {"--install-dir", game.Dir.Dir(), "export", "GER"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("Zu viele Ebenen symbolischer Verknüpfungen"), std::string::npos) << r.Err;

  try {
    // Called directly and not through the program, to check the kind of the error as well as its
    // words. The file exists since TGame wrote it, so creating it must throw, and reaching the
    // next line is a failure.
    vorlix::SystemFiles().CreateNew((text / "unicodeText.GER").string(), nullptr);
    ADD_FAILURE() << "an existing file was created anew";
  } catch (const vorlix::EFileError& e) {
    EXPECT_EQ(e.Kind(), vorlix::TErrorKind::AlreadyExists);
    EXPECT_EQ(vorlix::ErrorText(e.Facts()), "Die Datei gibt es schon");
  }
}
