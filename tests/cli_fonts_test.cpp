// vorlix-cli fonts, and what check says with the game's fonts: letters no
// font or only some fonts have, lines wider in pixels than any other
// language's, --fonts in place of the game's, and games without fonts.
#include "tests/support/fontfiles.h"
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vorlix::test;

namespace {

TRun Cli(const std::vector<std::string>& args) { return Run(VORLIX_CLI, args); }

std::string Range(int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(c);
  return s;
}

// A Western font (in an archive, inside another) and one that has the Polish "ł" (0xB3) too.
void Fonts(const TGameDir& game) {
  const auto root = std::filesystem::path(game.Dir());
  TTestFont western = SimpleFont(Range(0x20, 0x7E), 5);
  western.Version = 320;
  western.Kerning = {{'A', 'V', -2}};
  TTestFont polish = SimpleFont(Range(0x20, 0x7E) + "\xb3", 6);
  polish.Version = 150;
  std::filesystem::create_directories(root / "Fonts");
  std::filesystem::create_directories(root / "FrontEnd");
  WriteFileBytes(root / "FrontEnd" / "fe.viv",
                 ArchiveFile({{"menu.fsh", "SHPI"}, {"inner.viv", ArchiveFile({{"title.ffn", FontFile(western)}})}}));
  WriteFileBytes(root / "Fonts" / "Hud.FFN", FontFile(polish));
  WriteFileBytes(root / "Fonts" / "broken.ffn", FontFile(polish).substr(0, 60));
}

const std::vector<std::string> Keys = {"MENU_A", "MENU_B", "MENU_C", "MENU_D"};

void Languages(const TGameDir& game, const std::vector<std::string>& pol) {
  game.WriteLanguage("ENG", Keys, {"Start", "Options", "AV", "Quit"});
  game.Language("GER", {"Start", "Optionen", "AV", "Ende"});
  game.Language("ITA", {"Inizio", "Opzioni", "AV", "Esci"});
  game.Language("POL", pol);
}

TEST(CliFonts, ListsEachFontWithItsPlaceAndCharactersAndTheDamaged) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"x"});
  Fonts(game);
  const auto r = Cli({"--codepage", "1250", "--install-dir", game.Dir(), "fonts"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "Fonts/Hud.FFN\n"
            "  Version 150, 96 Zeichen, Zeilenhöhe 13 px (10 über, 3 unter der Grundlinie)\n"
            "  Zeichen (Windows-1250): 0x20 !–~ ł\n"
            "FrontEnd/fe.viv:inner.viv:title.ffn\n"
            "  Version 320, 95 Zeichen, Zeilenhöhe 13 px (10 über, 3 unter der Grundlinie), 1 Unterschneidungspaare\n"
            "  Zeichen (Windows-1250): 0x20 !–~\n"
            "Schrift übergangen: Fonts/broken.ffn: die Zeichentabelle reicht über das Dateiende (Byte 0x14)\n");
  // The same byte in another code page is another character.
  const auto western = Cli({"--codepage", "1252", "--install-dir", game.Dir(), "fonts"});
  EXPECT_NE(western.Out.find("0x20 !–~ ³\n"), std::string::npos) << western.Out;
}

TEST(CliFonts, TheFontsOptionTakesAFolderAFontOrAnArchive) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"x"});
  Fonts(game);
  TScratchDir mod;
  WriteFileBytes(mod.Path() / "mod.ffn", FontFile(SimpleFont("ab")));
  const struct {
    std::string Given;
    std::string FirstLine;
  } cases[] = {{mod.Str(), "mod.ffn\n"},
               {(mod.Path() / "mod.ffn").string(), "mod.ffn\n"},
               {game.Dir() + "/FrontEnd/fe.viv", "fe.viv:inner.viv:title.ffn\n"}};
  for (const auto& c : cases) {
    const auto r = Cli({"--install-dir", game.Dir(), "fonts", "--fonts", c.Given});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n') + 1), c.FirstLine) << c.Given;
  }
  const auto missing = Cli({"--install-dir", game.Dir(), "fonts", "--fonts", mod.Str() + "/nichts"});
  EXPECT_EQ(missing.Status, 2);
  EXPECT_NE(missing.Err.find("--fonts: \"" + mod.Str() + "/nichts\" gibt es nicht"), std::string::npos) << missing.Err;
}

TEST(CliFonts, AGameWithoutFontsSaysSoOnce) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a"}, {"x"});
  const auto r = Cli({"--install-dir", game.Dir(), "fonts"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, NoFontsLine.substr(std::string("vorlix-cli: ").size()));
  const auto check = Cli({"--install-dir", game.Dir(), "check"});
  EXPECT_EQ(check.Err, NoFontsLine);
  EXPECT_EQ(check.Out.find("Schrift"), std::string::npos);
}

TEST(CliFontHints, LettersNoFontOrSomeFontsHaveAndWiderLines) {
  TGameDir game;
  Languages(game, {"Start", "Opcje \xb3\xb3", "AV", "Wyj\x9c" "cie z gry teraz"});
  Fonts(game);
  const auto r = Cli({"--codepage", "1250", "--install-dir", game.Dir(), "check", "POL"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("POL 3 MENU_D: „ś“ (Byte 0x9C) hat in keiner Schrift ein Zeichen (in 1 Eintrag)\n"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("POL 1 MENU_B: „ł“ (Byte 0xB3) fehlt in 1 von 2 Schriften: "
                       "FrontEnd/fe.viv:inner.viv:title.ffn (in 1 Eintrag)\n"),
            std::string::npos)
      << r.Out;
  // 18 characters drawn (ś has no glyph) at 6 px, against "Quit"/"Ende"/"Esci" at 24 px in the Polish font.
  EXPECT_NE(r.Out.find("POL 3 MENU_D: 108 px breit in Fonts/Hud.FFN, in den anderen Sprachen höchstens 24 px "
                       "(breiter auch in: FrontEnd/fe.viv:inner.viv:title.ffn)\n"),
            std::string::npos)
      << r.Out;
  // Kerned alike in every language: no hint for MENU_C.
  EXPECT_EQ(r.Out.find("MENU_C"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Err, "vorlix-cli: Schrift übergangen: Fonts/broken.ffn: die Zeichentabelle reicht über das Dateiende "
                   "(Byte 0x14)\n");
  EXPECT_EQ(Cli({"--codepage", "1250", "--install-dir", game.Dir(), "check", "POL", "--strict"}).Status, 3);
  // The other languages' letters are all there; "Optionen" is the widest of its entry, as one language always is.
  const auto ger = Cli({"--install-dir", game.Dir(), "check", "GER"});
  EXPECT_EQ(ger.Out.find("Zeichen ("), std::string::npos) << ger.Out;
  EXPECT_NE(ger.Out.find("GER 1 MENU_B: 40 px breit in FrontEnd/fe.viv:inner.viv:title.ffn, in den anderen Sprachen "
                         "höchstens 35 px\n"),
            std::string::npos)
      << ger.Out;
}

TEST(CliFontHints, PlaceholdersAndBreaksAreNotLetters) {
  TGameDir game;
  // "%d" is filled in by the game, "%%" shows one '%': the font below has neither 'd' nor a second glyph for them.
  TTestFont font = SimpleFont(" %0123456789Pt", 5);
  WriteFileBytes(std::filesystem::path(game.Dir()) / "f.ffn", FontFile(font));
  game.WriteLanguage("ENG", {"a", "b"}, {"%d Pt", "10%%\r\n20%%"});
  const auto r = Cli({"--install-dir", game.Dir(), "check"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out.find("Schrift"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Err, "");
}

TEST(CliFontHints, JsonKindsOfTheirOwn) {
  TGameDir game;
  Languages(game, {"Start", "Opcje \xb3", "AV", "Wyj\x9c" "cie z gry teraz"});
  Fonts(game);
  const auto r = Cli({"--codepage", "1250", "--install-dir", game.Dir(), "check", "POL", "--format", "json"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  for (const char* want :
       {"\"kind\": \"glyph-missing\", \"language\": \"POL\", \"index\": 3, \"key\": \"MENU_D\"",
        "\"byte\": \"0x9C\", \"character\": \"ś\", \"entries\": 1, \"fonts\": []",
        "\"kind\": \"glyph-missing-in-some\", \"language\": \"POL\", \"index\": 1",
        "\"kind\": \"wider-in-pixels\", \"language\": \"POL\", \"index\": 3",
        "\"font\": \"Fonts/Hud.FFN\", \"width\": 108, \"budget\": 24",
        "\"fontsSkipped\": [\n  {\"place\": \"Fonts/broken.ffn\""})
    EXPECT_NE(r.Out.find(want), std::string::npos) << want << "\n" << r.Out;
}

TEST(CliFontBudgets, ExportsCarryTheWidestLineInPixelsBesideTheCharacters) {
  TGameDir game;
  Languages(game, {"Start", "Opcje", "AV", "Koniec"});
  Fonts(game);
  TScratchDir out;
  const std::string po = out.Str() + "/pol.po", xlf = out.Str() + "/pol.xlf";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "POL", "--source", "ENG", "-o", po}).Status, 0);
  const auto x = Cli({"--install-dir", game.Dir(), "export", "POL", "-o", xlf});
  ASSERT_EQ(x.Status, 0) << x.Err;
  EXPECT_EQ(x.Err, "vorlix-cli: Schrift übergangen: Fonts/broken.ffn: die Zeichentabelle reicht über das Dateiende "
                   "(Byte 0x14)\n");
  // MENU_B: "Optionen" is the widest of the other languages, 8 glyphs at 6 px in the Polish font; "AV" is
  // kerned in the Western font (10 - 2) but wider in the other (12).
  const std::string poText = ReadFileBytes(po), xliff = ReadFileBytes(xlf);
  EXPECT_NE(poText.find("#. Länge: höchstens 8 Zeichen, 1 Zeile, 48 px in Fonts/Hud.FFN\n"), std::string::npos) << poText;
  EXPECT_NE(poText.find("#. Länge: höchstens 2 Zeichen, 1 Zeile, 12 px in Fonts/Hud.FFN\n"), std::string::npos);
  EXPECT_NE(xliff.find("resname=\"MENU_B\" approved=\"yes\" maxwidth=\"48\" size-unit=\"pixel\""), std::string::npos)
      << xliff;
  EXPECT_NE(xliff.find("<note from=\"vorlix-cli\">Länge: höchstens 8 Zeichen, 1 Zeile, 48 px in Fonts/Hud.FFN</note>"),
            std::string::npos);
  // The file goes back in as it came: the budget is never read back.
  const auto back = RunImport(VORLIX_CLI, game.Dir(), "POL", xlf);
  EXPECT_EQ(back.Status, 0) << back.Err;

  // Other fonts by --fonts: one that knows only the capitals gives other widths.
  TScratchDir mod;
  WriteFileBytes(mod.Path() / "caps.ffn", FontFile(SimpleFont(Range('A', 'Z'), 10)));
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "POL", "-o", xlf, "--fonts", mod.Str()}).Status, 0);
  EXPECT_NE(ReadFileBytes(xlf).find("resname=\"MENU_B\" approved=\"yes\" maxwidth=\"10\" size-unit=\"pixel\""),
            std::string::npos);
}

TEST(CliFontBudgets, TranslateToolkitReadsTheUnitsInPixels) {
#ifdef _WIN32
  GTEST_SKIP() << "xliff2po is a Linux program";
#else
  TGameDir game;
  Languages(game, {"Start", "Opcje", "AV", "Koniec"});
  Fonts(game);
  TScratchDir out;
  const std::string xlf = out.Str() + "/pol.xlf", po = out.Str() + "/pol.po";
  ASSERT_EQ(Cli({"--install-dir", game.Dir(), "export", "POL", "-o", xlf}).Status, 0);
  const auto conv = vorlix::test::Run("xliff2po", {"--progress=none", xlf, po});
  ASSERT_EQ(conv.Status, 0) << conv.Err;
  const std::string text = ReadFileBytes(po);
  for (const char* want : {"msgstr \"Opcje\"", "msgstr \"Koniec\""}) EXPECT_NE(text.find(want), std::string::npos) << text;
  const auto fmt = vorlix::test::Run("msgfmt", {"-c", "-o", "/dev/null", po});
  EXPECT_EQ(fmt.Status, 0) << fmt.Err;
#endif
}

TEST(CliPreview, DrawsTheEntryAsAPngAndSaysWithWhichFont) {
  TGameDir game;
  Languages(game, {"Start", "Opcje \xb3", "AV", "Koniec"});
  Fonts(game);
  TScratchDir out;
  const std::string png = out.Str() + "/menu b.png";
  const auto r = Cli({"--codepage", "1250", "--install-dir", game.Dir(), "preview", "POL", "MENU_B", "-o", png, "--font",
                      "title.ffn"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // "Opcje " at 5 px, then a frame of 6 for the ł the Western font lacks; a margin of 4 around, 13 px a line.
  EXPECT_NE(r.Err.find("Gezeichnet mit FrontEnd/fe.viv:inner.viv:title.ffn: 44 × 21 px.\n"), std::string::npos) << r.Err;
  const std::string bytes = ReadFileBytes(png);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
#ifndef _WIN32
  // ImageMagick reads the picture the way any viewer does: its size, a glyph's white, the frame's red.
  const auto size = vorlix::test::Run("identify", {"-format", "%w %h", png});
  EXPECT_EQ(size.Out, "44 21") << size.Err;
  const auto white = vorlix::test::Run("convert", {png, "-format", "%[pixel:p{4,5}]", "info:"});
  EXPECT_EQ(white.Out, "srgba(255,255,255,1)") << white.Err;
  const auto red = vorlix::test::Run("convert", {png, "-format", "%[pixel:p{34,10}]", "info:"});
  EXPECT_EQ(red.Out, "srgba(224,48,48,1)") << red.Err;
#endif
  // Without --font the first font that can be drawn: the Polish one has the ł.
  const auto first = Cli({"--codepage", "1250", "--install-dir", game.Dir(), "preview", "POL", "MENU_B", "-o", png});
  EXPECT_NE(first.Err.find("Gezeichnet mit Fonts/Hud.FFN: 50 × 21 px.\n"), std::string::npos) << first.Err;
}

TEST(CliPreview, SaysWhatIsMissingAndWritesNothing) {
  TGameDir game;
  Languages(game, {"Start", "Opcje", "AV", "Koniec"});
  Fonts(game);
  TScratchDir out;
  const std::string png = out.Str() + "/x.png";
  TScratchDir noFonts;
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Said;
  } cases[] = {
      {{"preview", "POL", "NOPE", "-o", png}, 1, "Keinen Eintrag mit dem Schlüssel „NOPE“ in POL"},
      {{"preview", "POL", "MENU_A", "-o", png, "--font", "nope.ffn"}, 1,
       "Keine Schrift heißt „nope.ffn“ (da sind: Fonts/Hud.FFN, FrontEnd/fe.viv:inner.viv:title.ffn)"},
      {{"preview", "POL", "MENU_A", "-o", png, "--fonts", noFonts.Str()}, 1, "Keine Schriften gefunden: nichts zu zeichnen"},
      {{"preview", "POL", "MENU_A"}, 2, "--output"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--install-dir", game.Dir()};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.Status, c.Status) << c.Said;
    EXPECT_NE(r.Err.find(c.Said), std::string::npos) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(png));
  }
  // A font whose atlas is of a type not drawn.
  TTestFont odd = SimpleFont(Range(0x20, 0x7E));
  odd.AtlasType = 0x78;
  WriteFileBytes(noFonts.Path() / "odd.ffn", FontFile(odd));
  const auto r = Cli({"--install-dir", game.Dir(), "preview", "POL", "MENU_A", "-o", png, "--fonts", noFonts.Str()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("odd.ffn: das Bild der Zeichen hat den Typ 0x78, den Vorlix nicht zeichnet"), std::string::npos)
      << r.Err;
  EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
