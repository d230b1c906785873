// Builds the demo game's two made-up bitmap fonts: a Western one inside the
// archive FrontEnd/fe.viv (title.ffn, with kerning and a 32-bit atlas) and
// Fonts/hud.ffn (an old version, 8-bit atlas) that also has the Polish
// letters of Windows-1250. Each glyph is drawn as a box of its width.
//
// usage: vorlix_build_demo_fonts GAMEFOLDER

#include "tests/support/fontfiles.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace vorlix::test;

namespace {

int AdvanceOf(unsigned char c) {
  if (std::string("il.,:;!'|I").find(static_cast<char>(c)) != std::string::npos) return 3;
  if (c == ' ') return 4;
  if (std::string("mwMW").find(static_cast<char>(c)) != std::string::npos) return 9;
  if (c >= 'A' && c <= 'Z') return 7;
  return 6;
}

// A font of `bytes`: each glyph a box in its own cell of the atlas.
TTestFont Font(const std::string& bytes, int version, bool paletted) {
  TTestFont f;
  f.Version = version;
  f.Ascent = 9;
  f.Descent = 3;
  const int cell = 10, perRow = 16;
  const int rows = (static_cast<int>(bytes.size()) + perRow - 1) / perRow;
  f.AtlasWidth = cell * perRow;
  f.AtlasHeight = 12 * rows;
  const int depth = paletted ? 1 : 4;
  f.AtlasType = paletted ? 0x7B : 0x7D;
  f.Pixels.assign(static_cast<std::size_t>(f.AtlasWidth * f.AtlasHeight * depth), '\0');
  if (paletted) f.Palette = std::string("\0\0\0\0\xff\xff\xff\xff", 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    TTestGlyph g;
    g.Code = c;
    g.Advance = AdvanceOf(c);
    g.Width = c == ' ' ? 0 : g.Advance - 1;
    g.Height = c >= 'a' && c <= 'z' ? 6 : 9;
    g.X = static_cast<int>(i % perRow) * cell;
    g.Y = static_cast<int>(i / perRow) * 12;
    g.YOffset = 9 - g.Height;
    f.Glyphs.push_back(g);
    for (int y = g.Y; y < g.Y + g.Height; ++y)
      for (int x = g.X; x < g.X + g.Width; ++x)
        for (int k = 0; k < depth; ++k)
          f.Pixels[static_cast<std::size_t>((y * f.AtlasWidth + x) * depth + k)] = paletted ? '\1' : '\xff';
  }
  return f;
}

std::string Range(int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(c);
  return s;
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(file.string() + ": kann nicht geschrieben werden");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "Aufruf: vorlix_build_demo_fonts SPIELORDNER\n";
    return 2;
  }
  try {
    const std::filesystem::path game(argv[1]);
    TTestFont title = Font(Range(0x20, 0x7E) + Range(0xC0, 0xFF), 300, false);
    title.Kerning = {{'A', 'V', -1}, {'V', 'A', -1}, {'T', 'o', -1}, {'W', 'a', -1}};
    // The Polish letters where Windows-1250 has them.
    const std::string polish = "\xa5\xb9\xc6\xe6\xca\xea\xa3\xb3\xd1\xf1\xd3\xf3\x8c\x9c\x8f\x9f\xaf\xbf";
    Write(game / "FrontEnd" / "fe.viv", ArchiveFile({{"title.ffn", FontFile(title)}, {"menu.fsh", "SHPI"}}));
    Write(game / "Fonts" / "hud.ffn", FontFile(Font(Range(0x20, 0x7E) + polish, 150, true)));
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
