/*
 * Turns an 8-bit text into an RGBA picture in two passes over the same lines. The first moves a
 * pen through advances, kerning and missing glyphs to find the widest line, which sets the canvas
 * size; the second moves it again and blends atlas pixels at each glyph. A change to the pen's
 * steps belongs in both passes, or the picture no longer fits its text. The pixels come from the
 * bytes ReadFont copies with keepImage, so a font read without them is answered with a fault.
 */
#include "fonts/drawing.h"

#include <algorithm>
#include <cstdio>

namespace vorlix::fonts {

namespace {

// Added on both sides of the text, and the start of the pen and of the first line. An empty text
// at line height 16 gives a picture of 8 by 24 pixels.
constexpr int Margin = 4;
constexpr std::uint8_t Background[3] = {0x28, 0x2A, 0x36};

struct TColour {
  std::uint8_t R = 0, G = 0, B = 0, A = 0;
};

// The colour of an atlas pixel. 32-bit pixels and 4-byte palette colours
// are read as blue, green, red, alpha; 3-byte colours as blue, green, red
// (the descriptions name no order; the 32-bit one is the image formats' own).
TColour AtlasPixel(const TAtlas& a, int x, int y) {
  // Rows follow each other without padding: x = 3, y = 2 in an atlas 10 wide is pixel 23, at byte
  // 92 when a pixel has 4 bytes. The caller keeps x and y inside the atlas.
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(a.Width) + static_cast<std::size_t>(x);
  const auto u = [](const std::string& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  if (a.Type == 0x7D) return {u(a.PixelBytes, at * 4 + 2), u(a.PixelBytes, at * 4 + 1), u(a.PixelBytes, at * 4), u(a.PixelBytes, at * 4 + 3)};
  const std::size_t index = u(a.PixelBytes, at);
  // An index past the palette gives alpha 0, which Blend passes over, so the background stays.
  if (index >= static_cast<std::size_t>(a.PaletteColours)) return {};
  if (a.PaletteType == 0x2A)
    return {u(a.PaletteBytes, index * 4 + 2), u(a.PaletteBytes, index * 4 + 1), u(a.PaletteBytes, index * 4),
            u(a.PaletteBytes, index * 4 + 3)};
  return {u(a.PaletteBytes, index * 3 + 2), u(a.PaletteBytes, index * 3 + 1), u(a.PaletteBytes, index * 3), 0xFF};
}

// Owns the picture while it is drawn. Blend clips to the edges, so glyphs may hang over them
// without a check by the caller.
class TCanvas {
public:
  TCanvas(int width, int height) : image_{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)} {
    for (std::size_t p = 0; p < image_.Rgba.size(); p += 4) {
      std::copy(Background, Background + 3, image_.Rgba.begin() + static_cast<std::ptrdiff_t>(p));
      image_.Rgba[p + 3] = 0xFF;
    }
  }
  void Blend(int x, int y, TColour c) {
    if (x < 0 || y < 0 || x >= image_.Width || y >= image_.Height || c.A == 0) return;
    auto* p = &image_.Rgba[(static_cast<std::size_t>(y) * image_.Width + x) * 4];
    const int a = c.A;
    // Mixes by alpha in whole numbers: 200 over 40 at alpha 128 gives (25600 + 5080) / 255 = 120.
    // The canvas's own alpha stays 0xFF.
    p[0] = static_cast<std::uint8_t>((c.R * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<std::uint8_t>((c.G * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<std::uint8_t>((c.B * a + p[2] * (255 - a)) / 255);
  }
  // Moves the picture out, so this is the last call on a canvas.
  TImage Done() { return std::move(image_); }

private:
  TImage image_;
};

// The lines of a text, without CR and other control bytes.
std::vector<std::string> Lines(std::string_view text) {
  // Starting with one line gives an empty text the height of a line; "a\n" gives two.
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\n') lines.emplace_back();
    else if (static_cast<unsigned char>(c) >= 0x20) lines.back() += c;
  }
  return lines;
}

}  // namespace

std::string DrawFaultText(TDrawFault fault, int atlasType) {
  char type[8];
  std::snprintf(type, sizeof type, "0x%02X", static_cast<unsigned>(atlasType & 0xFF));
  switch (fault) {
    case TDrawFault::NoAtlas: return "die Schrift nennt kein Bild ihrer Zeichen";
    case TDrawFault::UnknownAtlas:
      return std::string("das Bild der Zeichen hat den Typ ") + type +
             ", den Vorlix nicht zeichnet (nur 0x7B mit Palette und 0x7D mit 32 Bit)";
    case TDrawFault::AtlasIncomplete: return "das Bild der Zeichen ist unvollständig";
  }
  return {};
}

std::optional<TImage> DrawText(const TFont& font, std::string_view text, TDrawFault* fault) {
  const auto fail = [&](TDrawFault f) -> std::optional<TImage> {
    if (fault) *fault = f;
    return std::nullopt;
  };
  if (!font.Atlas) return fail(TDrawFault::NoAtlas);
  const TAtlas& a = *font.Atlas;
  if (a.Type != 0x7B && a.Type != 0x7D) return fail(TDrawFault::UnknownAtlas);
  const std::size_t area = static_cast<std::size_t>(a.Width) * static_cast<std::size_t>(a.Height);
  // Complete speaks of the file, not of the copy: a complete atlas whose pixels were not kept has
  // empty PixelBytes and is refused by the size test.
  if (!a.Complete || a.PixelBytes.size() < area * (a.Type == 0x7D ? 4 : 1)) return fail(TDrawFault::AtlasIncomplete);

  // The lower bounds keep the frame visible even when ascent and descent are both 0.
  const int lineHeight = std::max(1, font.LineHeight());
  const int missing = std::max(2, lineHeight / 2);
  const auto lines = Lines(text);
  // The pen's way along each line, glyph by glyph.
  long long widest = 0;
  for (const auto& line : lines) {
    long long pen = 0;
    int previous = -1;
    for (const char c : line) {
      const int code = static_cast<unsigned char>(c);
      const int g = font.ByteGlyph.size() == 256 ? font.ByteGlyph[static_cast<std::size_t>(code)] : -1;
      if (g < 0) {
        pen += missing;
        // Forgets the left neighbour, so no kerning is applied across a frame.
        previous = -1;
        continue;
      }
      if (previous >= 0)
        if (const auto k = font.Kerning.find({previous, code}); k != font.Kerning.end()) pen += k->second;
      const auto& glyph = font.Glyphs[static_cast<std::size_t>(g)];
      // A glyph can reach further than its advance: at pen 10 with offset 1, width 9 and advance 7
      // it ends at 20, while the pen moves to 17.
      widest = std::max(widest, pen + glyph.XOffset + glyph.Width);
      pen += glyph.Advance;
      previous = code;
    }
    widest = std::max(widest, pen);
  }
  // Limited while still 64 bits wide, so the casts to int below cannot cut the number.
  const long long width = std::min<long long>(LargestPicture, widest + 2 * Margin);
  const long long height = std::min<long long>(LargestPicture, static_cast<long long>(lines.size()) * lineHeight + 2 * Margin);
  TCanvas canvas(static_cast<int>(width), static_cast<int>(height));
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const long long top = Margin + static_cast<long long>(l) * lineHeight;
    if (top >= height) break;
    long long pen = Margin;
    int previous = -1;
    for (const char c : lines[l]) {
      if (pen >= width) break;
      const int code = static_cast<unsigned char>(c);
      const int g = font.ByteGlyph.size() == 256 ? font.ByteGlyph[static_cast<std::size_t>(code)] : -1;
      if (g < 0) {
        for (int d = 0; d < missing; ++d)
          for (const long long y : {top, top + lineHeight - 1}) canvas.Blend(static_cast<int>(pen + d), static_cast<int>(y), {0xE0, 0x30, 0x30, 0xFF});
        for (long long y = top; y < top + lineHeight; ++y)
          for (const long long x : {pen, pen + missing - 1}) canvas.Blend(static_cast<int>(x), static_cast<int>(y), {0xE0, 0x30, 0x30, 0xFF});
        pen += missing;
        previous = -1;
        continue;
      }
      if (previous >= 0)
        if (const auto k = font.Kerning.find({previous, code}); k != font.Kerning.end()) pen += k->second;
      pen = std::max<long long>(pen, -LargestPicture);  // kerned far to the left: drawn outside, and no further
      const auto& glyph = font.Glyphs[static_cast<std::size_t>(g)];
      for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x) {
          const int sx = glyph.X + x, sy = glyph.Y + y;
          if (sx >= a.Width || sy >= a.Height) continue;  // a glyph reaching out of its atlas is cut there
          canvas.Blend(static_cast<int>(pen + glyph.XOffset + x), static_cast<int>(top + glyph.YOffset + y), AtlasPixel(a, sx, sy));
        }
      pen += glyph.Advance;
      previous = code;
    }
  }
  return canvas.Done();
}

}  // namespace vorlix::fonts
