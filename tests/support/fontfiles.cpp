/*
 * Lays out font files and archives in a string that grows from front to back. Offsets and sizes
 * not yet known are first written as zeros and patched with PutLe once the part they point to
 * begins or the file is complete. SimpleFont fills in a TTestFont, which FontFile turns into
 * bytes, and ArchiveFile can pack such bytes as a member.
 */
#include "tests/support/fontfiles.h"

namespace vorlix::test {

namespace {

// Appends the low byte first. Beyond the fourth byte it adds zeros, as shifting a 32-bit value by
// 32 or more is undefined; that lets Le(out, 0, 12) serve as padding.
void Le(std::string& out, std::uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out += k < 4 ? static_cast<char>((v >> (8 * k)) & 0xFF) : '\0';
}

void Be(std::string& out, std::uint32_t v) {
  for (int k = 3; k >= 0; --k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Overwrites four bytes in place and does not grow the string, so they must have been appended
// before.
void PutLe(std::string& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

}  // namespace

TTestFont SimpleFont(const std::string& bytes, int advance) {
  TTestFont f;
  const int cell = 8;
  f.AtlasWidth = cell * static_cast<int>(bytes.size());
  f.AtlasHeight = 12;
  f.Pixels.assign(static_cast<std::size_t>(f.AtlasWidth * f.AtlasHeight * 4), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    TTestGlyph g;
    g.Code = static_cast<unsigned char>(bytes[i]);
    // A box is one pixel narrower than its advance and sits in a cell 8 wide. With advance 6 the
    // third glyph (i = 2) starts at X = 16 and fills columns 16 to 20, rows 1 to 10.
    g.Width = advance - 1;
    g.Height = 10;
    g.X = static_cast<int>(i) * cell;
    g.Y = 1;
    g.Advance = advance;
    g.YOffset = 0;
    f.Glyphs.push_back(g);
    for (int y = g.Y; y < g.Y + g.Height; ++y)
      for (int x = g.X; x < g.X + g.Width; ++x) {
        const std::size_t at = static_cast<std::size_t>((y * f.AtlasWidth + x) * 4);
        // All four channels get the same value, so their order makes no difference here.
        f.Pixels[at] = f.Pixels[at + 1] = f.Pixels[at + 2] = f.Pixels[at + 3] = '\xff';
      }
  }
  return f;
}

std::string FontFile(const TTestFont& font) {
  const int record = font.Version < 200 ? 11 : (font.Wide ? 16 : 12);
  std::string out = font.Magic.substr(0, 4);
  out.resize(4, ' ');
  Le(out, 0, 4);  // block size, set below
  Le(out, static_cast<std::uint32_t>(font.Version), 2);
  Le(out, static_cast<std::uint32_t>(font.Glyphs.size()), 2);
  Le(out, 0, 4);                       // flags
  Le(out, 0, 2);                       // centre
  Le(out, static_cast<std::uint32_t>(font.Ascent), 1);
  Le(out, static_cast<std::uint32_t>(font.Descent), 1);
  Le(out, 0, 12);                      // the three offsets, set below
  // The fixed header is 32 bytes, with the offsets of glyphs, kerning and atlas at 20, 24 and 28.
  // The glyph offset is therefore 32; the other two stay 0 when their part is absent.
  PutLe(out, 20, static_cast<std::uint32_t>(out.size()));
  for (const auto& g : font.Glyphs) {
    Le(out, static_cast<std::uint32_t>(g.Code), 2);
    Le(out, static_cast<std::uint32_t>(g.Width), 1);
    Le(out, static_cast<std::uint32_t>(g.Height), 1);
    Le(out, static_cast<std::uint32_t>(g.X), 2);
    Le(out, static_cast<std::uint32_t>(g.Y), 2);
    Le(out, static_cast<std::uint32_t>(g.Advance), 1);
    Le(out, static_cast<std::uint32_t>(g.XOffset), 1);
    Le(out, static_cast<std::uint32_t>(g.YOffset), 1);
    if (record >= 12) {
      // Counts the pairs whose left code is this glyph; versions from 200 to 309 have the byte
      // too, but it stays 0.
      int pairs = 0;
      for (const auto& [left, right, amount] : font.Kerning) pairs += left == g.Code;
      Le(out, font.Version >= 310 ? static_cast<std::uint32_t>(pairs) : 0u, 1);
    }
    if (record == 16) {
      Le(out, 0, 2);
      Le(out, static_cast<std::uint32_t>(g.WideAdvance), 2);
    }
  }
  if (!font.Kerning.empty()) {
    PutLe(out, 24, static_cast<std::uint32_t>(out.size()));
    Le(out, static_cast<std::uint32_t>(font.Kerning.size()), 4);
    for (const auto& [left, right, amount] : font.Kerning) {
      Le(out, static_cast<std::uint32_t>(left), 2);
      // A negative amount is stored as its low byte, so -2 becomes FE.
      Le(out, static_cast<std::uint32_t>(amount), 1);
      Le(out, static_cast<std::uint32_t>(right), 1);
    }
  }
  if (font.AtlasType != 0) {
    PutLe(out, 28, static_cast<std::uint32_t>(out.size()));
    Le(out, static_cast<std::uint32_t>(font.AtlasType), 1);
    Le(out, 0, 3);
    Le(out, static_cast<std::uint32_t>(font.AtlasWidth), 2);
    Le(out, static_cast<std::uint32_t>(font.AtlasHeight), 2);
    Le(out, 0, 8);
    out += font.Pixels;
    // The palette follows the pixels directly with a 16-byte header of its own. Its count is in
    // colours, not bytes: 1024 bytes give 256.
    if (font.AtlasType == 0x7B) {
      Le(out, 0x2A, 1);
      Le(out, 0, 3);
      Le(out, static_cast<std::uint32_t>(font.Palette.size() / 4), 2);
      Le(out, 1, 2);
      Le(out, 0, 8);
      out += font.Palette;
    }
  }
  PutLe(out, 4, static_cast<std::uint32_t>(out.size()));
  return out;
}

std::string ArchiveFile(const std::vector<std::pair<std::string, std::string>>& members) {
  // The directory's size must be known before the first offset is written. Members "a" and "b" of
  // 3 and 5 bytes give 16 + 10 + 10 = 36, so they start at 36 and 39 and the total is 44.
  std::size_t header = 16;
  for (const auto& [name, bytes] : members) header += 8 + name.size() + 1;
  std::string out = "BIGF";
  std::size_t total = header;
  for (const auto& m : members) total += m.second.size();
  Be(out, static_cast<std::uint32_t>(total));
  Be(out, static_cast<std::uint32_t>(members.size()));
  // This one field is little-endian; the numbers around it are big-endian.
  Le(out, static_cast<std::uint32_t>(header), 4);
  std::size_t at = header;
  for (const auto& [name, bytes] : members) {
    Be(out, static_cast<std::uint32_t>(at));
    Be(out, static_cast<std::uint32_t>(bytes.size()));
    out += name;
    out += '\0';
    at += bytes.size();
  }
  for (const auto& m : members) out += m.second;
  return out;
}

}  // namespace vorlix::test
