// preview: one entry's text drawn with a font of the game, as a PNG picture.
#include "cli/arguments.h"
#include "cli/clierror.h"
#include "cli/command.h"
#include "cli/fonts.h"
#include "codepage/systemcodepage.h"
#include "commands/previewing.h"

#include <iostream>
#include <memory>

namespace vorlix::cli {

using namespace formats;

namespace {

// The parser writes into these fields while it reads the command line, so they hold nothing of use
// before that.
struct TPreviewOptions {
  std::string Code;
  std::string Key;
  std::string Output;
  std::string Font;   // --font: the font's place or its end
  std::string Fonts;  // --fonts: other fonts than the game's
};

// With -o - the picture itself goes to out, so every message is written to info instead; a single
// line of text in out would spoil the PNG.
int CmdPreview(const TGame& game, const TPreviewOptions& opt, const TCodePage& codePage, std::ostream& out,
               std::ostream& info) {
  TPreviewRequest request(codePage);
  request.InstallDir = game.Dir;
  request.Code = CodeArg(opt.Code);
  request.Key = opt.Key;
  // Stays empty without --font; the help promises the first font that can be drawn in that case.
  request.Font = opt.Font;
  const fonts::TFontSet set = LoadFonts(game, opt.Fonts, true);
  PrintFontNotices(set, info, "vorlix-cli: ");
  // The request holds only a pointer, so set has to live until Preview has returned.
  request.Fonts = &set;
  const TPreviewDone done = Preview(request, DestinationOf(opt.Output, out));
  info << "Gezeichnet mit " << NameToUtf8(done.Font) << ": " << done.Width << " × " << done.Height << " px.\n";
  return ExitDone;
}

}  // namespace

TCommand AddPreview(CLI::App& app) {
  // The parser keeps references to these fields and fills them after this function has returned.
  // The options therefore live on the heap, and the lambda below holds a share in them for as long
  // as the command exists.
  auto opt = std::make_shared<TPreviewOptions>();
  auto* cmd = app.add_subcommand("preview", "Den Text eines Eintrags mit einer Schrift des Spiels als PNG zeichnen");
  cmd->footer("Zeichnet den Text mit den Bildern der Zeichen der Schrift, mit ihren Abständen\n"
              "und Unterschneidungen, so wie das Spiel ihn zeigen würde: auch ein westliches\n"
              "Zeichen, wo ein polnischer Buchstabe gemeint war. Ein Byte ohne Zeichen in der\n"
              "Schrift erscheint als roter Rahmen. Ohne --font die erste Schrift, die sich\n"
              "zeichnen lässt (vorlix-cli fonts listet sie). Gezeichnet werden Bilder mit\n"
              "8 Bit und Palette (0x7B) und mit 32 Bit (0x7D); für andere sagt preview es.\n"
              "Beispiel:\n"
              "  vorlix-cli --codepage 1250 preview POL MENU_MAIN -o menu.png --font title.ffn");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. POL")->required();
  cmd->add_option("KEY", opt->Key, "Der Schlüssel des Eintrags, z. B. MENU_MAIN")->required();
  cmd->add_option("-o,--output", opt->Output, "Die PNG-Datei (- für die Standardausgabe)")->type_name("DATEI")->required();
  cmd->add_option("--font", opt->Font, "Die Schrift, wie fonts sie nennt, oder ihr Name (title.ffn)")->type_name("NAME");
  cmd->add_option("--fonts", opt->Fonts, "Andere Schriften als die des Spiels (Ordner, .ffn-Datei oder .viv-Archiv)")
      ->type_name("ORDNER|DATEI");
  // Runs after parsing, so *opt is filled by then. The picture may go to std::cout, the notices go
  // to std::cerr.
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) {
            return CmdPreview(game, *opt, codePage, std::cout, std::cerr);
          }};
}

}  // namespace vorlix::cli
