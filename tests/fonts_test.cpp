// The font and archive readers against fonts built here from the layout,
// and the search of a game folder that is not the user's own.
#include "fonts/drawing.h"
#include "fonts/finding.h"
#include "fonts/viv.h"
#include "tests/support/fontfiles.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

using namespace vorlix;
using namespace vorlix::fonts;
using namespace vorlix::test;

namespace {

// Three glyphs, A, V and W, each advancing 7. The pairs A-V and V-A take off 2 and 1, so "AVA"
// measures 21 - 3 = 18 with kerning and 21 without.
TTestFont Kerned(int version, bool wide) {
  TTestFont f = SimpleFont("AVW", 7);
  f.Version = version;
  f.Wide = wide;
  f.Kerning = {{'A', 'V', -2}, {'V', 'A', -1}};
  return f;
}

TEST(FontReader, EveryVersionsRecordsAndKerning) {
  // Record is the size in bytes of one glyph record. In these rows wide fonts have 16, narrow ones
  // 11 at version 150 and 12 from version 250 on.
  struct TCase {
    int Version;
    bool Wide;
    bool Kerning;
    int Record;
  } cases[] = {{150, false, false, 11}, {150, false, true, 11}, {250, false, false, 12}, {300, false, true, 12},
               {315, false, true, 12}, {321, false, true, 12}, {321, true, true, 16}, {400, true, false, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.Version << (c.Wide ? " wide" : ""));
    TTestFont t = Kerned(c.Version, c.Wide);
    if (!c.Kerning) t.Kerning.clear();
    const TFont f = ReadFont(FontFile(t));
    EXPECT_EQ(f.RecordSize, c.Record);
    EXPECT_EQ(f.Version, c.Version);
    EXPECT_EQ(f.LineHeight(), 13);
    // Stops here on a wrong count, because the next lines index up to glyph 2.
    ASSERT_EQ(f.Glyphs.size(), 3u);
    EXPECT_EQ(f.Glyphs[1].Code, 'V');
    EXPECT_EQ(f.Glyphs[2].X, 16);
    EXPECT_EQ(f.Glyphs[2].Advance, 7);
    // A V A: three advances, the two pairs kerned when the table is there.
    EXPECT_EQ(f.LineWidth("AVA"), c.Kerning ? 21 - 3 : 21);
    ASSERT_TRUE(f.Atlas);
    EXPECT_TRUE(f.Atlas->Complete);
  }
}

TEST(FontReader, WideAdvanceAndSignedOffsets) {
  TTestFont t = SimpleFont("ab");
  t.Version = 330;
  t.Wide = true;
  // 300 does not fit in one byte, so it only comes back if the wide field is read. The offsets
  // below are negative, -128 being the lowest value of a signed byte, and would come back as large
  // positive numbers if read unsigned.
  t.Glyphs[0].WideAdvance = 300;
  t.Glyphs[1].XOffset = -3;
  t.Glyphs[1].YOffset = -128;
  const TFont f = ReadFont(FontFile(t));
  EXPECT_EQ(f.Glyphs[0].Advance, 300);
  EXPECT_EQ(f.Glyphs[1].XOffset, -3);
  EXPECT_EQ(f.Glyphs[1].YOffset, -128);
  // Width takes the widest line and CR LF adds nothing: "ab" is 300 + 6 = 306, while "b" alone is
  // 6. Adding the lines up would give 312.
  EXPECT_EQ(f.Width("ab\r\nb"), 306);
}

TEST(FontReader, DamagedFontsAreRefusedWithTheirPlace) {
  // The damaged fonts are spliced from this one. Replacements keep the length, so everything
  // behind them stays at its offset: the glyph count is at byte 10, the offset of the records at
  // 20 and that of the kerning at 24. The far offsets are stored low byte first, so the kerning
  // one reads 0xFFFFFFF0, where adding a small size in 32 bits would wrap round to a low address.
  const std::string good = FontFile(Kerned(320, false));
  struct TCase {
    const char* What;
    std::string Bytes;
    TFontFault Fault;
  } cases[] = {
      {"empty", "", TFontFault::NotAFont},
      {"other magic", "FNTZ" + good.substr(4), TFontFault::NotAFont},
      {"header cut", good.substr(0, 20), TFontFault::TooShort},
      {"no glyphs", good.substr(0, 10) + std::string(2, '\0') + good.substr(12), TFontFault::NoGlyphs},
      {"records cut", good.substr(0, 50), TFontFault::GlyphsOutside},
      {"records far away", good.substr(0, 20) + "\xff\xff\xff\x7f" + good.substr(24), TFontFault::GlyphsOutside},
      {"kerning far away", good.substr(0, 24) + "\xf0\xff\xff\xff" + good.substr(28), TFontFault::KerningOutside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      ReadFont(c.Bytes);
      ADD_FAILURE() << "read";
    } catch (const EFontError& e) {
      EXPECT_EQ(e.Fault(), c.Fault);
      // Each message must also name the byte where reading stopped, whatever the fault.
      EXPECT_NE(std::string(e.what()).find("(Byte 0x"), std::string::npos) << e.what();
    }
  }
  // A kerning count beyond the file's end.
  std::string many = good;
  // Puts the kerning table's offset together from its two lower bytes, low byte first, which is
  // enough for a font this small. The casts keep bytes from 0x80 up from turning negative.
  const std::size_t kern = static_cast<unsigned char>(good[24]) | static_cast<unsigned char>(good[25]) << 8;
  many[kern + 3] = '\x40';
  EXPECT_THROW(ReadFont(many), EFontError);
}

TEST(FontReader, AnAtlasCutShortIsNotDrawnButTheFontReads) {
  std::string bytes = FontFile(SimpleFont("xyz"));
  // The pixels are the last thing in this font, so the cut costs only atlas bytes. Reading must
  // succeed, with the atlas present but marked incomplete, and the glyphs untouched.
  bytes.resize(bytes.size() - 10);
  const TFont f = ReadFont(bytes);
  ASSERT_TRUE(f.Atlas);
  EXPECT_FALSE(f.Atlas->Complete);
  EXPECT_EQ(f.Glyphs.size(), 3u);
}

TEST(FontReader, APaletteOfAnyClaimedSizeIsBoundedByTheBytes) {
  TTestFont t = SimpleFont("xy");
  t.AtlasType = 0x7B;
  // The plain font has four bytes per pixel, type 0x7B has one index byte, so a quarter of the
  // bytes covers the same picture.
  t.Pixels.resize(t.Pixels.size() / 4);
  // Two colours of four bytes each. The length is given because the literal starts with a zero
  // byte and would otherwise end up empty.
  t.Palette = std::string("\0\0\0\0\xff\xff\xff\xff", 8);
  std::string bytes = FontFile(t);
  EXPECT_TRUE(ReadFont(bytes).Atlas->Complete);
  // The palette's header claims 65535 by 65535 colours (once an overflow).
  const std::size_t palette = bytes.size() - 8 - 16;
  bytes[palette + 4] = bytes[palette + 5] = bytes[palette + 6] = bytes[palette + 7] = '\xff';
  const TFont f = ReadFont(bytes);
  EXPECT_FALSE(f.Atlas->Complete);
  // 65535 times 65535 is 4294836225, more than a signed 32-bit int holds. The count is capped at
  // 256, as many colours as a one-byte index can reach.
  EXPECT_EQ(f.Atlas->PaletteColours, 256);
}

// The pixel at x, y of a drawn picture, as red, green, blue.
std::array<int, 3> At(const TImage& image, int x, int y) {
  // Rows lie top down with four bytes per pixel, and alpha is left out of the result. Nothing
  // checks the range, so x and y must lie inside the picture.
  const auto* p = &image.Rgba[(static_cast<std::size_t>(y) * image.Width + x) * 4];
  return {p[0], p[1], p[2]};
}

TEST(FontDrawing, GlyphsAtTheirAdvancesKerningAndAFrameWhereNoGlyphIs) {
  for (const bool paletted : {false, true}) {
    SCOPED_TRACE(paletted ? "8 bits, palette" : "32 bits");
    // Two glyphs 5 wide, advance 6; "AV" kerned by -2. The picture has a margin of 4.
    TTestFont t = SimpleFont("AV", 6);
    t.Kerning = {{'A', 'V', -2}};
    if (paletted) {
      t.AtlasType = 0x7B;
      std::string indices;
      // Turns each four-byte pixel into index 1 if its first byte is set and 0 otherwise. Both
      // passes therefore draw the same shapes and can share the pixel checks below.
      for (std::size_t p = 0; p < t.Pixels.size(); p += 4) indices += t.Pixels[p] ? '\1' : '\0';
      t.Pixels = indices;
      // Index 1 is pure green (blue, green, red, alpha).
      t.Palette = std::string("\0\0\0\0\0\xff\0\xff", 8);
    }
    // The second argument keeps the atlas pixels in the font. DrawText needs them, and a font read
    // without it is reported as AtlasIncomplete in the next test.
    const TFont f = ReadFont(FontFile(t), true);
    const auto image = DrawText(f, "AV\r\n\xb3");
    ASSERT_TRUE(image);
    // Margin, A's advance less the kerning, V's advance, margin: 18 columns. A covers columns 4 to
    // 8 and V, starting at 4 + 6 - 2 = 8, covers 8 to 12, so column 13 shows the ground again.
    EXPECT_EQ(image->Width, 4 + 6 - 2 + 6 + 4);
    EXPECT_EQ(image->Height, 4 + 2 * 13 + 4);
    const std::array<int, 3> glyph = paletted ? std::array<int, 3>{0, 255, 0} : std::array<int, 3>{255, 255, 255};
    const std::array<int, 3> ground = {0x28, 0x2A, 0x36};
    EXPECT_EQ(At(*image, 4, 4 + 1), glyph);      // A's first column
    EXPECT_EQ(At(*image, 4 + 4, 4 + 1), glyph);  // its last, under V's first, which the kerning drew over it
    EXPECT_EQ(At(*image, 4 + 8, 4 + 1), glyph);  // V's last column
    EXPECT_EQ(At(*image, 4 + 9, 4 + 1), ground);
    EXPECT_EQ(At(*image, 4, 4 + 10), ground);     // below the glyph's 10 rows
    // The second line: no glyph for 0xB3, a red frame in its place.
    EXPECT_EQ(At(*image, 4, 4 + 13), (std::array<int, 3>{0xE0, 0x30, 0x30}));
  }
}

TEST(FontDrawing, AtlasesThatCannotBeDrawnAreSaid) {
  TTestFont none = SimpleFont("a");
  none.AtlasType = 0;
  TTestFont other = SimpleFont("a");
  other.AtlasType = 0x78;
  std::string cut = FontFile(SimpleFont("a"));
  // One 32-bit pixel short is enough to refuse the drawing.
  cut.resize(cut.size() - 4);
  const struct {
    const char* What;
    TFont Font;
    TDrawFault Fault;
  } cases[] = {{"none", ReadFont(FontFile(none), true), TDrawFault::NoAtlas},
               {"other type", ReadFont(FontFile(other), true), TDrawFault::UnknownAtlas},
               {"cut", ReadFont(cut, true), TDrawFault::AtlasIncomplete},
               {"not kept", ReadFont(FontFile(SimpleFont("a"))), TDrawFault::AtlasIncomplete}};
  for (const auto& c : cases) {
    TDrawFault fault{};
    // DrawText returns nothing and gives the reason through the optional pointer, which the test
    // above leaves out.
    EXPECT_FALSE(DrawText(c.Font, "a", &fault)) << c.What;
    EXPECT_EQ(fault, c.Fault) << c.What;
  }
  EXPECT_EQ(DrawFaultText(TDrawFault::UnknownAtlas, 0x78),
            "das Bild der Zeichen hat den Typ 0x78, den Vorlix nicht zeichnet (nur 0x7B mit Palette und 0x7D mit 32 Bit)");
}

TEST(ArchiveReader, MembersAndDamage) {
  const std::string archive = ArchiveFile({{"a.ffn", "AAAA"}, {"sub/b.bin", "BB"}});
  const auto members = ReadArchive(archive);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1].Name, "sub/b.bin");
  // Offset counts from the start of the archive, not from the end of its directory.
  EXPECT_EQ(archive.substr(static_cast<std::size_t>(members[1].Offset), static_cast<std::size_t>(members[1].Size)), "BB");

  std::string outside = archive;
  // An entry is offset, size and a name ended by a zero byte, numbers high byte first. This is the
  // lowest byte of the size, which becomes 127, while header, entries and data come to 16 + 14 +
  // 18 + 6 = 54 bytes.
  outside[16 + 7] = '\x7f';  // the first member's size beyond the end
  // Header, offset and size of the first entry and three letters of its name, with no closing zero
  // byte before the end.
  std::string unterminated = archive.substr(0, 16 + 8 + 3);
  std::string countHigh = archive;
  // Byte 8 is the highest of the member count, so 2 becomes 0x10000002, far more entries than the
  // bytes could hold.
  countHigh[8] = '\x10';
  for (const auto& [bytes, fault] : {std::pair{outside, TFontFault::MemberOutside},
                                     std::pair{unterminated, TFontFault::MembersOutside},
                                     std::pair{countHigh, TFontFault::MembersOutside},
                                     std::pair{std::string("BIG4xxxxxxxxxxxx"), TFontFault::NotAnArchive}}) {
    try {
      ReadArchive(bytes);
      ADD_FAILURE() << "read";
    } catch (const EFontError& e) {
      EXPECT_EQ(e.Fault(), fault) << e.what();
    }
  }
  // A complete archive of one empty member whose name is properly ended, so the length of 2000
  // letters is the only thing to refuse. The zero bytes need explicit lengths, as a bare literal
  // would stop at the first.
  std::string longName = "BIGF" + std::string(4, '\0') + std::string("\0\0\0\1", 4) + std::string(4, '\0') +
                         std::string(8, '\0') + std::string(2000, 'n') + '\0';
  EXPECT_THROW(ReadArchive(longName), EFontError);
}

TEST(ArchiveReader, ArchivesInsideArchivesToABoundedDepth) {
  const std::string font = FontFile(SimpleFont("ab"));
  std::string nested = ArchiveFile({{"deep.ffn", font}});
  // Wraps one level more than the limit even before the outer archive is added, so deep.ffn cannot
  // be reached.
  for (int i = 0; i < DeepestArchive + 1; ++i) nested = ArchiveFile({{"in" + std::to_string(i) + ".viv", nested}});
  const std::string top = ArchiveFile({{"title.ffn", font}, {"inner.viv", ArchiveFile({{"hud.FFN", font}})},
                                       {"image.fsh", "SHPIxxxx"}, {"nest.viv", nested}, {"bad.ffn", "FNTF"}});
  TFontSet set;
  AddFontsOfBytes(top, "fe.viv", set);
  // Only title.ffn and hud.FFN are read. The too deep archive and the damaged font are listed as
  // skipped, while image.fsh appears in neither list because it is no font or archive by its
  // ending.
  ASSERT_EQ(set.Fonts.size(), 2u);
  EXPECT_EQ(set.Fonts[0].Place, "fe.viv:title.ffn");
  EXPECT_EQ(set.Fonts[1].Place, "fe.viv:inner.viv:hud.FFN");
  ASSERT_EQ(set.Skipped.size(), 2u);
  EXPECT_NE(set.Skipped[0].Why.find("verschachtelt"), std::string::npos) << set.Skipped[0].Why;
  EXPECT_EQ(set.Skipped[1].Place, "fe.viv:bad.ffn");
  EXPECT_NE(set.Skipped[1].Why.find("zu kurz"), std::string::npos);
}

TEST(ArchiveReader, MembersNamingTheWholeArchiveAgainAreBounded) {
  // Every member is the archive itself: each level multiplies the work, the bounds end it.
  const std::size_t members = 200;
  // Each entry takes 14 bytes: 8 for offset and size, 5 for the name and its closing zero. The
  // loop below steps by that, and with empty members the archive is 16 + 200 * 14 = 2816 bytes
  // long.
  std::vector<std::pair<std::string, std::string>> list(members, {"x.viv", std::string()});
  std::string archive = ArchiveFile(list);
  for (std::size_t i = 0; i < members; ++i) {
    const std::size_t at = 16 + i * 14;
    for (int k = 0; k < 4; ++k) archive[at + k] = '\0';
    const auto size = static_cast<std::uint32_t>(archive.size());
    // Writes the size high byte first: 2816 is 0x0B00, stored as 00 00 0B 00. With offset 0 the
    // member spans the whole archive. Patching in place leaves the length, and so the size just
    // written, correct.
    for (int k = 0; k < 4; ++k) archive[at + 4 + k] = static_cast<char>(size >> (24 - 8 * k));
  }
  TFontSet set;
  AddFontsOfBytes(archive, "loop.viv", set);
  EXPECT_TRUE(set.Fonts.empty());
  // Reaching this line at all is half the test: three levels without a bound would already be 200
  // * 200 * 200, or 8 million, members. What was cut off has to be reported.
  EXPECT_FALSE(set.Skipped.empty());
}

TEST(FontSearch, FindsFontsAnyCaseAndInArchivesAndSkipsTheDamaged) {
  TScratchDir dir;
  const auto root = dir.Path() / "Spiel";
  std::filesystem::create_directories(root / "FrontEnd" / "Fonts");
  std::filesystem::create_directories(root / "a" / "b" / "c" / "d" / "e");
  const std::string font = FontFile(SimpleFont("Hallo"));
  WriteFileBytes(root / "FrontEnd" / "Fonts" / "Arial10b.FFN", font);
  WriteFileBytes(root / "FrontEnd" / "fe.viv", ArchiveFile({{"title.ffn", font}}));
  WriteFileBytes(root / "FrontEnd" / "broken.ffn", font.substr(0, 40));
  // A sound font too many folders down. It turns up neither among the fonts nor among the skipped.
  WriteFileBytes(root / "a" / "b" / "c" / "d" / "e" / "too-deep.ffn", font);
  // Holds real font bytes under another ending, which shows that files are picked by name and not
  // by content.
  WriteFileBytes(root / "readme.txt", font);
  const TFontSet set = FindFonts(root.string());
  std::vector<std::string> places;
  for (const auto& f : set.Fonts) places.push_back(f.Place);
  // The order ignores case: "fe.viv" comes before "Fonts", whereas a comparison of bytes would put
  // the capital F first.
  EXPECT_EQ(places, (std::vector<std::string>{"FrontEnd/fe.viv:title.ffn", "FrontEnd/Fonts/Arial10b.FFN"}));
  ASSERT_EQ(set.Skipped.size(), 1u);
  EXPECT_EQ(set.Skipped[0].Place, "FrontEnd/broken.ffn");
  EXPECT_NE(FindFontNamed(set, "title.ffn"), nullptr);
  // A name has to match in full from a separator on, so the mere tail of "title.ffn" finds
  // nothing.
  EXPECT_EQ(FindFontNamed(set, "itle.ffn"), nullptr);

  // Given a single file instead of a folder, the place starts with the bare file name, without the
  // path to it.
  const TFontSet one = FontsAt((root / "FrontEnd" / "fe.viv").string());
  ASSERT_EQ(one.Fonts.size(), 1u);
  EXPECT_EQ(one.Fonts[0].Place, "fe.viv:title.ffn");
}

#ifndef _WIN32
TEST(FontSearch, NoLinkIsFollowedOutOfTheGameFolder) {
  TScratchDir dir;
  const auto root = dir.Path() / "Spiel";
  const auto outside = dir.Path() / "elsewhere";
  std::filesystem::create_directories(root / "Fonts");
  std::filesystem::create_directories(outside);
  const std::string font = FontFile(SimpleFont("abc"));
  WriteFileBytes(outside / "secret.ffn", font);
  WriteFileBytes(root / "Fonts" / "own.ffn", font);
  std::filesystem::create_symlink(outside / "secret.ffn", root / "Fonts" / "out.ffn");
  // A relative target counts from the link's own folder: up from Fonts, up from Spiel, then into
  // elsewhere.
  std::filesystem::create_symlink("../../elsewhere/secret.ffn", root / "Fonts" / "relative.ffn");
  std::filesystem::create_symlink("own.ffn", root / "Fonts" / "same.ffn");
  std::filesystem::create_directory_symlink(outside, root / "linked");
  const TFontSet set = FindFonts(root.string());
  std::vector<std::string> places, skipped;
  for (const auto& f : set.Fonts) places.push_back(f.Place);
  for (const auto& s : set.Skipped) skipped.push_back(s.Place);
  // A link whose target stays inside the game folder is read like a file. File links leading out
  // are listed as skipped, while the linked folder is passed over without an entry in either list.
  EXPECT_EQ(places, (std::vector<std::string>{"Fonts/own.ffn", "Fonts/same.ffn"}));
  EXPECT_EQ(skipped, (std::vector<std::string>{"Fonts/out.ffn", "Fonts/relative.ffn"}));
}
#endif

}  // namespace
