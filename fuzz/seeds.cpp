// Writes the seed corpus of the fuzz targets: valid files and broken ones,
// all made here. Usage: vorlix_fuzz_seeds <folder>; makes <folder>/load,
// <folder>/registry, <folder>/csv, <folder>/po, <folder>/memo and <folder>/journal.

#include "tests/support/fontfiles.h"
#include "tests/support/textfiles.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace vorlix::test;

namespace {

namespace fs = std::filesystem;

// The load target's input: keys file length, keys file, language file.
std::string LoadInput(const std::string& keys, const std::string& lang) {
  std::string out;
  const auto n = static_cast<std::uint32_t>(keys.size());
  // Low byte first, the order in which the load target puts the length back together: 300 bytes of
  // keys give 2C 01 00 00. Nothing has to mark the border between the two files, so both may hold
  // zero bytes.
  for (int k = 0; k < 4; ++k) out += static_cast<char>((n >> (8 * k)) & 0xFF);
  return out + keys + lang;
}

// The caller's counter moves on with each call, so the order of calls alone decides the names:
// seed-0, seed-1 and so on. Inserting a seed in the middle renames those after it.
void Put(const fs::path& folder, int& n, const std::string& bytes) {
  fs::create_directories(folder);
  WriteFileBytes(folder / ("seed-" + std::to_string(n++)), bytes);
}

void LoadSeeds(const fs::path& folder) {
  int n = 0;
  const std::string three = OffsetTableFile({"MENU_START", "MENU_OPTIONS", "CAR_NAME_1"});
  // The same three keys serve several seeds, each time with a language file of three entries, so
  // that only the language file differs.
  Put(folder, n, LoadInput(three, OffsetTableFile({"Start", "Optionen", "Porsche 911"})));
  Put(folder, n, LoadInput(OffsetTableFile({"ONLY"}), OffsetTableFile({"Text"})));
  // Empty strings on either side: an offset then points straight at a zero byte, which is still a
  // valid entry.
  Put(folder, n, LoadInput(OffsetTableFile({"", "K"}), OffsetTableFile({"x", ""})));
  Put(folder, n, LoadInput(OffsetTableFile({"\x80\xff"}), OffsetTableFile({"T\xfcr \xe4\x80"})));
  // Three words take 12 bytes, so A lies at 12, C at 14 and B at 16; the entries read A, B, C. The
  // length 6 must be given, since a plain literal would end at its first zero.
  Put(folder, n, LoadInput(three, RawFile({12, 16, 14}, std::string("A\0C\0B\0", 6))));       // out of order
  // Offset 12 points into the string that starts at 8, so the second entry reads "o", the tail of
  // "Hallo".
  Put(folder, n, LoadInput(OffsetTableFile({"a", "b"}), RawFile({8, 12}, std::string("Hallo\0", 6))));  // shared
  // The four bytes "gap!" at 10 to 13 belong to no entry; the second one starts at 14.
  Put(folder, n, LoadInput(OffsetTableFile({"a", "b"}), RawFile({8, 14}, std::string("A\0gap!B\0", 8))));  // gap
  // The table ends where its size equals the first offset. Sizes go 4, 8, 12, so a first offset of
  // 6 is passed over, and so are the 0 and -8 of the next two seeds.
  Put(folder, n, LoadInput(RawFile({6, 0}, std::string("ab\0", 3)), OffsetTableFile({"x"})));  // never met
  Put(folder, n, LoadInput(RawFile({0}, std::string("ab\0", 3)), OffsetTableFile({"x"})));
  Put(folder, n, LoadInput(RawFile({-8, 4}, std::string("ab\0", 3)), OffsetTableFile({"x"})));
  // The offset is good, but no zero byte follows before the end of the file.
  Put(folder, n, LoadInput(OffsetTableFile({"K"}), RawFile({4}, "open end")));
  Put(folder, n, LoadInput(OffsetTableFile({"a", "b"}), RawFile({8, 400}, std::string("a\0", 2))));
  Put(folder, n, LoadInput(OffsetTableFile({"a", "b"}), RawFile({8, -3}, std::string("a\0", 2))));
  // The first offset promises four words, yet the file ends after one.
  Put(folder, n, LoadInput(RawFile({16}, ""), OffsetTableFile({"x"})));
  Put(folder, n, LoadInput("", ""));
  Put(folder, n, LoadInput(OffsetTableFile({"a", "b", "c"}), OffsetTableFile({"x", "y"})));  // fewer texts
  Put(folder, n, LoadInput(OffsetTableFile({"a"}), OffsetTableFile({"x", "y"})));            // more texts
  // A table of 300 entries, near the size where mutations can still grow it.
  std::vector<std::string> keys, texts;
  // Every seventh text is empty, since the length is i % 7; entry 8 becomes "i", entry 9 "jj".
  for (int i = 0; i < 300; ++i) keys.push_back("K" + std::to_string(i)), texts.push_back(std::string(i % 7, 'a' + i % 26));
  Put(folder, n, LoadInput(OffsetTableFile(keys), OffsetTableFile(texts)));
}

void RegistrySeeds(const fs::path& folder) {
  int n = 0;
  const std::string head = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";
  const std::string key = "[Software\\\\EA Games\\\\Need For Speed Hot Pursuit 2] 1700000000\n#time=1d9a0b0c0d0e0f0\n";
  const std::string wow = "[Software\\\\Wow6432Node\\\\EA Games\\\\Need For Speed Hot Pursuit 2] 1700000000\n";
  // A backslash is doubled once for C++ and once more for the registry file, so four here stand
  // for one in the folder's name.
  Put(folder, n, head + key + "\"Install Dir\"=\"C:\\\\Games\\\\NFS\"\n\"Version\"=\"1.0\"\n\n");
  Put(folder, n, head + wow + "\"Install Dir\"=str(2):\"C:\\\\Games\\\\NFS\\\\\"\n");
  Put(folder, n, head + key + "\"Install Dir\"=hex:43,3a,5c,00\n");
  Put(folder, n, head + key + "\"Install Dir\"=dword:00000001\n");
  // The value's name is in lower case here, and the text mixes a hexadecimal escape, quotes and an
  // octal escape.
  Put(folder, n, head + key + "\"install dir\"=\"C:\\\\Spiele\\\\Hei\\x00df \\\"Jagd\\\"\\\\\\303\"\n");
  Put(folder, n, head + key + "\"Install Dir\"=\"C:\\\\Spiele\\\\Gr\xc3\xbc\xc3\x9f\xe2\x82\xac\"\n");
  Put(folder, n, head + key + "\"Install Dir\"=\"C:\\\\unclosed\n");
  Put(folder, n, head + key + "@=\"default\"\r\n\"Install Dir\"=\"..\\\\..\\\\Text\"\r\n");
  Put(folder, n, head + key + "\"Install Dir\"=\"\"\n");
  Put(folder, n, head + key + "\"Install Dir\"=\"/Games/NFS\"\n");
  Put(folder, n, head + "[Software\\\\EA Games\n\"Install Dir\"=\"C:\\\\x\"\n");
  Put(folder, n, "");
}

void CsvSeeds(const fs::path& folder) {
  int n = 0;
  Put(folder, n, "index,key,text\r\n0,MENU_START,Start\r\n1,MENU_END,Ende\r\n");
  // The columns stand in another order without a key, and the quoted fields hold a line break and
  // doubled quotes.
  Put(folder, n, "text,index\n\"Zeile eins\r\nZeile zwei\",2\n\"mit \"\"Anf\xc3\xbchrung\"\"\",0\n");
  Put(folder, n, "index,text\n0,T\xc3\xbcr \xe2\x82\xac\n1,\n");
  Put(folder, n, "index,text\n0,\"offen\n");
  Put(folder, n, "index,text\n0,a\"b\n");
  Put(folder, n, "index,text\n0,a,b\n");
  // An index that is no number, one below zero and one too large for 32 bits.
  Put(folder, n, "index,text\nx,a\n-1,b\n9999999999,c\n");
  Put(folder, n, "index,key,text\n0,FALSCH,a\n0,MENU_START,b\n");
  // The first row is not valid UTF-8; the second is, but its character has no place in
  // Windows-1252.
  Put(folder, n, "index,text\n0,\xff\xfe broken\n1,\xe4\xb8\xad\n");
  Put(folder, n, "\xef\xbb\xbfindex,text\n0,bom\n");
  Put(folder, n, "index;key;text\n0;MENU_START;Start\n");
  Put(folder, n, "");
}

void PoSeeds(const fs::path& folder) {
  int n = 0;
  const std::string head = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  Put(folder, n, head + "msgctxt \"MENU_START\"\nmsgid \"Start\"\nmsgstr \"Los\"\n\n"
                        "msgctxt \"MENU_END\"\nmsgid \"End\"\nmsgstr \"Ende\\r\\nhier\"\n");
  // The PO target's table holds CAR_1 twice, so this context alone does not tell which entry is
  // meant.
  Put(folder, n, head + "#, fuzzy, c-format\nmsgctxt \"CAR_1\"\nmsgid \"%d km/h\"\nmsgstr \"%d km/h\"\n");
  Put(folder, n, head + "msgctxt \"CAR_1\"\nmsgid \"x\"\nmsgstr \"\xe2\x90\x81 \xc2\x81 \xe4\xb8\xad\"\n");
  Put(folder, n, head + "msgctxt \"MENU_START\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\n");
  Put(folder, n, head + "msgctxt \"nope\"\nmsgid \"x\"\nmsgstr \"y\n");
  // Entries marked #~ are obsolete in PO files.
  Put(folder, n, head + "#~ msgctxt \"MENU_END\"\n#~ msgid \"a\"\n#~ msgstr \"b\"\n");
  Put(folder, n, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n");
  Put(folder, n, "msgid \"Start\"\nmsgstr \"Los\"\n");
  Put(folder, n, "");
}

// The memo target's input: where Enter goes, then the text.
void MemoSeeds(const fs::path& folder) {
  int n = 0;
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  Put(folder, n, "\x05" + all);
  // Each kind of break is here: LF, CR, CR LF, LF before CR, and a CR at the very end. Enter goes
  // to position 4, just behind the first break.
  Put(folder, n, std::string("\x04one\ntwo\rthree\r\nfour\n\rfive\r"));
  // The literal is split because a hexadecimal escape takes in every hex digit after it: "\x02a"
  // would be the single byte 2A.
  Put(folder, n, std::string("\x02" "a\nb"));
  Put(folder, n, "\x09Prix\xA0: 5\xA0\x80\xA0!");
  // The leading zero is built by count, as a literal starting with one would give an empty string.
  // The text makes four breaks: CR, CR LF, LF, CR.
  Put(folder, n, std::string(1, '\0') + "\r\r\n\n\r");
  Put(folder, n, "\x01");
}

// Journals as a save writes them (with and without identities), and near misses.
void WordListSeeds(const fs::path& folder) {
  int n = 0;
  Put(folder, n, "\xEF\xBB\xBF# unsere W\xC3\xB6rter\r\nVorlix\r\n\r\n  Nitro \n#Turbo\nK\xC3\xA4" "fer\n");
  // E4 followed by a plain letter is not valid UTF-8.
  Put(folder, n, "gut\nK\xE4" "fer\n");
  // The first byte picks the code page of the words after it.
  Put(folder, n, std::string("\x01") + "Wy\x9c" "cig %s 3 GT2 klappt's E-Mail\r\nKEY_1 %5.2f%%");
}

void GlossarySeeds(const fs::path& folder) {
  int n = 0;
  Put(folder, n, "\xEF\xBB\xBFterm,translation,note\npolice,Polizei,\"Marke, so\"\nmain menu,Hauptmen\xC3\xBC,\n");
  Put(folder, n, "note;translation;term\r\n;Laufbahn;career\r\n");
  Put(folder, n, "term,translation\npolice,\n");
}

void JournalSeeds(const fs::path& folder) {
  int n = 0;
  // Completes a first line that stops after the file name, then adds the second line and the end
  // mark, so that two seeds differ in that name only.
  const std::string tail = "\t~vorlix-1-aaaa.tmp\t-\t\t\n0\tunicodeText.ENG\t~vorlix-1-bbbb.tmp\t-\t\t\nend\n";
  Put(folder, n, "vorlix-journal 2\n1\ttext.ENG\t~vorlix-1-aaaa.tmp\t-\t~vorlix-1-cccc.tmp\t-\n0\tunicodeText.ENG\t"
                 "~vorlix-1-bbbb.tmp\t-\t\t\nend\n");
  Put(folder, n, "vorlix-journal 2\n0\ttext.ENG" + tail);
  Put(folder, n, "vorlix-journal 2\n1\ttext.ENG\t~vorlix-1-aaaa.tmp\t803:1a2b:40:9e3779b97f4a7c15\t~vorlix-1-cccc.tmp\t"
                 "803:1a2c:40\n1\tunicodeText.ENG\t~vorlix-1-bbbb.tmp\t803:1a2d:80:1234\t\t\nend\n");
  Put(folder, n, "vorlix-journal 2\n0\t../other/victim" + tail);
  // Lines under this heading have four fields, those under "vorlix-journal 2" six.
  Put(folder, n, "vorlix-journal 1\n0\tG/other/victim\t~vorlix-1-aaaa.tmp\t\n0\tunicodeText.ENG\t~vorlix-1-bbbb.tmp\t\nend\n");
}

// Fonts of each record size, with and without kerning, both atlas types, and cut ones.
void FontSeeds(const fs::path& folder) {
  int n = 0;
  for (const int version : {150, 250, 320, 330}) {
    TTestFont f = SimpleFont("AVaz\xb3", 5);
    f.Version = version;
    f.Wide = version == 330;
    if (version != 250) f.Kerning = {{'A', 'V', -2}, {0xb3, 'a', 1}};
    Put(folder, n, FontFile(f));
  }
  TTestFont paletted = SimpleFont("xy");
  paletted.AtlasType = 0x7B;
  // The pixel data shrinks to a quarter together with the change of type. The palette needs its
  // length 8 spelled out, since it starts with zero bytes.
  paletted.Pixels.resize(paletted.Pixels.size() / 4);
  paletted.Palette = std::string("\0\0\0\0\xff\xff\xff\xff", 8);
  Put(folder, n, FontFile(paletted));
  const std::string whole = FontFile(SimpleFont("q"));
  Put(folder, n, whole.substr(0, 40));
}

// Archives holding fonts, an archive inside one, and a member that is no font.
void ArchiveSeeds(const fs::path& folder) {
  int n = 0;
  const std::string font = FontFile(SimpleFont("Hi", 4));
  Put(folder, n, ArchiveFile({{"title.ffn", font}}));
  // The font can only be reached through the inner archive, and its extension is in capitals.
  Put(folder, n, ArchiveFile({{"a.fsh", "SHPI0000"}, {"inner.viv", ArchiveFile({{"hud.FFN", font}})}}));
  Put(folder, n, ArchiveFile({}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vorlix_fuzz_seeds <folder>\n";
    return 2;
  }
  // Each group counts from seed-0 again, so each needs a folder of its own; in a shared one they
  // would write to the same names.
  const fs::path out = argv[1];
  LoadSeeds(out / "load");
  RegistrySeeds(out / "registry");
  CsvSeeds(out / "csv");
  PoSeeds(out / "po");
  MemoSeeds(out / "memo");
  JournalSeeds(out / "journal");
  WordListSeeds(out / "wordlist");
  GlossarySeeds(out / "glossary");
  FontSeeds(out / "ffn");
  ArchiveSeeds(out / "viv");
  return 0;
}
