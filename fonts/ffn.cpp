/*
 * Reads a font's bytes into a TFont and measures text with it. ReadFont goes through magic,
 * header, glyph records, kerning and atlas in turn, and tests each range with Inside before the
 * unchecked U8, U16, U32 and S8 touch it. A broken header, glyph table or kerning table throws
 * EFontError, while a broken atlas just leaves Atlas empty or not Complete, so the font can still
 * be measured. Index comes last, because LineWidth finds its glyphs through the table it builds.
 */
#include "fonts/ffn.h"

#include <algorithm>
#include <cstdio>

namespace vorlix::fonts {

namespace {

std::string Hex(std::int64_t value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(value));
  return buf;
}

const char* FaultWords(TFontFault fault) {
  switch (fault) {
    case TFontFault::TooShort: return "zu kurz für einen Schriftkopf";
    case TFontFault::NotAFont: return "keine FFN-Schrift (Kennung fehlt)";
    case TFontFault::NoGlyphs: return "die Schrift hat keine Zeichen";
    case TFontFault::GlyphsOutside: return "die Zeichentabelle reicht über das Dateiende";
    case TFontFault::KerningOutside: return "die Unterschneidungstabelle reicht über das Dateiende";
    case TFontFault::NotAnArchive: return "kein BIGF-Archiv (Kennung fehlt)";
    case TFontFault::MembersOutside: return "die Liste der Archivteile reicht über das Dateiende";
    case TFontFault::MemberOutside: return "ein Archivteil liegt außerhalb des Archivs";
    case TFontFault::NameUnterminated: return "der Name eines Archivteils endet nicht";
    case TFontFault::TooDeep: return "Archive zu tief ineinander verschachtelt";
    case TFontFault::TooLarge: return "zu groß für eine Schrift oder ein Archiv";
  }
  return "unlesbar";
}

// Little-endian reads at offsets the caller has checked.
unsigned U8(std::string_view b, std::int64_t at) { return static_cast<unsigned char>(b[static_cast<std::size_t>(at)]); }
// The low byte comes first: 0x34 0x12 reads as 0x1234.
unsigned U16(std::string_view b, std::int64_t at) { return U8(b, at) | U8(b, at + 1) << 8; }
std::uint32_t U32(std::string_view b, std::int64_t at) {
  return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}
// Offsets and kerning can point left or up, so the byte 0xFE has to read as -2, not 254.
int S8(std::string_view b, std::int64_t at) { return static_cast<int>(static_cast<signed char>(U8(b, at))); }

// Whether `length` bytes from `at` lie inside the bytes.
bool Inside(std::string_view b, std::int64_t at, std::int64_t length) {
  // Compares with the room left instead of adding at and length, which could overflow. With 100
  // bytes, 10 from 90 fit and 11 do not; a length of 0 at the very end fits.
  const auto size = static_cast<std::int64_t>(b.size());
  return at >= 0 && length >= 0 && at <= size && length <= size - at;
}

constexpr std::int64_t HeaderSize = 32;

// The size of one glyph record: by the version, and for the late versions
// by the room the records have before the next block (the flag that would
// say it is read differently by every description).
int RecordSizeOf(int version, std::int64_t room, int count) {
  // The count must not be 0, as the room is divided by it. From version 321 on, 100 glyphs with
  // 1600 bytes of room have 16-byte records, with 1599 bytes 12-byte ones. An offset past the end
  // makes the room negative, which gives a size here and then fails the caller's range check.
  if (version < 200) return 11;
  if (version >= 321 && room / count >= 16) return 16;
  return 12;
}

void ReadAtlas(std::string_view b, std::int64_t at, TFont& font) {
  // Offset 0 stands for no atlas. A header that does not fit is treated the same way and raises
  // nothing.
  if (at == 0 || !Inside(b, at, 16)) return;
  TAtlas a;
  a.Type = static_cast<int>(U8(b, at));
  a.Width = static_cast<int>(U16(b, at + 4));
  a.Height = static_cast<int>(U16(b, at + 6));
  a.Pixels = at + 16;
  const std::int64_t area = static_cast<std::int64_t>(a.Width) * a.Height;
  if (a.Type == 0x7D) {
    a.Complete = Inside(b, a.Pixels, area * 4);
  } else if (a.Type == 0x7B && Inside(b, a.Pixels, area)) {
    // The palette follows the pixels, with a header of the image's shape.
    const std::int64_t p = a.Pixels + area;
    if (Inside(b, p, 16)) {
      a.PaletteType = static_cast<int>(U8(b, p));
      // The palette's size is its width times height, with a height of 0 taken as 1. More than 256
      // colours are cut off, since an 8-bit pixel cannot name them.
      const std::int64_t colours = static_cast<std::int64_t>(U16(b, p + 4)) * std::max(1u, U16(b, p + 6));
      a.PaletteColours = static_cast<int>(std::min<std::int64_t>(256, colours));
      a.Palette = p + 16;
      const int bytes = a.PaletteType == 0x2A ? 4 : 3;
      // Any other palette type leaves Complete false, so its bytes are not kept and DrawText
      // refuses the atlas.
      a.Complete = (a.PaletteType == 0x22 || a.PaletteType == 0x24 || a.PaletteType == 0x2A) &&
                   Inside(b, a.Palette, static_cast<std::int64_t>(a.PaletteColours) * bytes);
    }
  }
  font.Atlas = a;
}

}  // namespace

EFontError::EFontError(TFontFault fault, std::int64_t offset)
    : std::runtime_error(FontFaultText(fault, offset)), fault_(fault), offset_(offset) {}

std::string FontFaultText(TFontFault fault, std::int64_t offset) {
  return std::string(FaultWords(fault)) + " (Byte " + Hex(offset) + ")";
}

bool LooksLikeFont(std::string_view b) {
  if (b.size() < 4 || !(b.substr(0, 3) == "FNT" || b.substr(0, 3) == "Fnt")) return false;
  // The fourth byte may be any one of these letters. The view ends before the literal's closing
  // zero, so a zero byte does not match.
  return std::string_view("FPSXMGA").find(b[3]) != std::string_view::npos;
}

TFont ReadFont(std::string_view b, bool keepImage) {
  if (static_cast<std::int64_t>(b.size()) > LargestFont) throw EFontError(TFontFault::TooLarge, 0);
  // Tested before the header's length, so a short file of another kind is reported as no font
  // rather than as a font cut short.
  if (!LooksLikeFont(b)) throw EFontError(TFontFault::NotAFont, 0);
  if (!Inside(b, 0, HeaderSize)) throw EFontError(TFontFault::TooShort, static_cast<std::int64_t>(b.size()));
  TFont font;
  font.Magic = std::string(b.substr(0, 4));
  font.Version = static_cast<int>(U16(b, 8));
  const int count = static_cast<int>(U16(b, 10));
  font.Ascent = static_cast<int>(U8(b, 18));
  font.Descent = static_cast<int>(U8(b, 19));
  // Held in 64 bits, so sums such as kerning + 4 cannot wrap around.
  const std::int64_t glyphs = U32(b, 20), kerning = U32(b, 24), atlas = U32(b, 28);
  // Has to come before RecordSizeOf, which divides by the count.
  if (count == 0) throw EFontError(TFontFault::NoGlyphs, 10);
  // The records end where the next block begins, or at the end of the file.
  std::int64_t next = static_cast<std::int64_t>(b.size());
  // Blocks that are absent (0) or lie before the records do not limit them. With glyphs at 32,
  // kerning at 1632 and the atlas at 2000, the room is 1600 bytes.
  for (const std::int64_t block : {kerning, atlas})
    if (block > glyphs) next = std::min(next, block);
  const int size = RecordSizeOf(font.Version, next - glyphs, count);
  font.RecordSize = size;
  if (!Inside(b, glyphs, static_cast<std::int64_t>(count) * size)) throw EFontError(TFontFault::GlyphsOutside, 20);
  font.Glyphs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::int64_t at = glyphs + static_cast<std::int64_t>(i) * size;
    TGlyph g;
    g.Code = static_cast<std::uint16_t>(U16(b, at));
    g.Width = static_cast<int>(U8(b, at + 2));
    g.Height = static_cast<int>(U8(b, at + 3));
    g.X = static_cast<int>(U16(b, at + 4));
    g.Y = static_cast<int>(U16(b, at + 6));
    g.Advance = static_cast<int>(U8(b, at + 8));
    g.XOffset = S8(b, at + 9);
    g.YOffset = S8(b, at + 10);
    // In the long records a 16-bit advance replaces the byte at 8, which ends at 255; 0 keeps the
    // byte.
    if (size == 16 && U16(b, at + 14) != 0) g.Advance = static_cast<int>(U16(b, at + 14));
    font.Glyphs.push_back(g);
  }
  if (kerning != 0) {
    if (!Inside(b, kerning, 4)) throw EFontError(TFontFault::KerningOutside, 24);
    const std::int64_t pairs = U32(b, kerning);
    // The pair count is any 32-bit number; times 4 it still fits in 64 bits, so the test holds for
    // absurd counts too.
    if (!Inside(b, kerning + 4, pairs * 4)) throw EFontError(TFontFault::KerningOutside, kerning);
    for (std::int64_t k = 0; k < pairs; ++k) {
      const std::int64_t at = kerning + 4 + 4 * k;
      // A record is the left code in two bytes, the signed amount, then the right code in one
      // byte. If a pair is listed twice, the later amount wins.
      font.Kerning[{static_cast<int>(U16(b, at)), static_cast<int>(U8(b, at + 3))}] = S8(b, at + 2);
    }
  }
  ReadAtlas(b, atlas, font);
  if (keepImage && font.Atlas && font.Atlas->Complete) {
    auto& a = *font.Atlas;
    const std::int64_t area = static_cast<std::int64_t>(a.Width) * a.Height;
    // Copied, so the font does not depend on the caller's bytes after the read. Complete vouches
    // for the ranges cut out here and below.
    a.PixelBytes = std::string(b.substr(static_cast<std::size_t>(a.Pixels), static_cast<std::size_t>(area * (a.Type == 0x7D ? 4 : 1))));
    if (a.Type == 0x7B)
      a.PaletteBytes = std::string(b.substr(static_cast<std::size_t>(a.Palette),
                                            static_cast<std::size_t>(a.PaletteColours * (a.PaletteType == 0x2A ? 4 : 3))));
  }
  font.Index();
  return font;
}

// Searches all records from the start and so also finds codes from 256 up, which ByteGlyph leaves
// out. The pointer goes stale when Glyphs changes.
const TGlyph* TFont::Find(int code) const {
  for (const auto& g : Glyphs)
    if (g.Code == code) return &g;
  return nullptr;
}

std::vector<bool> TFont::Bytes() const {
  std::vector<bool> has(256, false);
  for (const auto& g : Glyphs)
    if (g.Code < 256) has[g.Code] = true;
  return has;
}

void TFont::Index() {
  ByteGlyph.assign(256, -1);
  // Records hold their place once entered, so for a code listed twice the first glyph wins, as in
  // Find.
  for (int i = 0; i < static_cast<int>(Glyphs.size()); ++i)
    if (Glyphs[i].Code < 256 && ByteGlyph[Glyphs[i].Code] < 0) ByteGlyph[Glyphs[i].Code] = i;
}

long long TFont::LineWidth(std::string_view line) const {
  long long width = 0;
  int previous = -1;
  for (const char c : line) {
    const int code = static_cast<unsigned char>(c);
    const int at = ByteGlyph.size() == 256 ? ByteGlyph[static_cast<std::size_t>(code)] : -1;
    // The left neighbour is kept here, so the glyphs on either side of a byte without one are
    // kerned as a pair.
    if (at < 0) continue;
    const TGlyph* g = &Glyphs[static_cast<std::size_t>(at)];
    if (previous >= 0)
      if (const auto k = Kerning.find({previous, code}); k != Kerning.end()) width += k->second;
    width += g->Advance;
    previous = code;
  }
  return width;
}

long long TFont::Width(std::string_view text) const {
  long long widest = 0;
  std::size_t start = 0;
  // The test includes the end itself, so a text ending in LF has a last empty line; start then
  // becomes size + 1 and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    widest = std::max(widest, LineWidth(line));
    start = end + 1;
  }
  return widest;
}

}  // namespace vorlix::fonts
