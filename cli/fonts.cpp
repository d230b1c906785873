/*
 * Loads the fonts that text measuring works with, lists them for the `fonts` command, and words
 * the font hints and notices for other commands. Fonts come either from a search of the game
 * folder or from the place --fonts names, and the resulting set is passed on to the listing, the
 * notices and the JSON writers. Hints are printed as lines or built as JSON items, and both forms
 * take their sentence from the same message helpers, so they cannot drift apart. Bytes are put
 * into words by one helper, whose "0x" prefix tells the others that a byte has no character to
 * show.
 */
#include "cli/fonts.h"

#include "cli/arguments.h"
#include "cli/clierror.h"
#include "cli/command.h"
#include "codepage/systemcodepage.h"
#include "exchange/json.h"
#include "files/fileio.h"
#include "install/paths.h"
#include "textutil/numbertext.h"

#include <iostream>
#include <memory>

namespace vorlix::cli {

namespace {

// A byte as a listing shows it: its character, or its number where the character shows nothing.
std::string Shown(unsigned char b, const TCodePage& codePage) {
  // Space, control bytes, DEL, no-break space and soft hyphen would be invisible in a listing.
  // They are tested by value, whichever code page is in use, and come out as a number such as
  // 0x20.
  if (b <= 0x20 || b == 0x7F || b == 0xA0 || b == 0xAD || !codePage.Defined(b)) return formats::ByteText(b);
  return codePage.ToUtf8(std::string(1, static_cast<char>(b)));
}

// The number is given once where it is all there is, else after the character: 0x41 becomes „A“
// (Byte 0x41). The prefix test cannot mistake a real character for a number, since one byte "0"
// yields only "0".
std::string Quoted(unsigned char b, const TCodePage& codePage) {
  const std::string shown = Shown(b, codePage);
  return shown.rfind("0x", 0) == 0 ? shown : "„" + shown + "“ (Byte " + formats::ByteText(b) + ")";
}

// Begins a hint line with language, index and key, as in "GER 12 KEY". An entry without a key ends
// after its index, with no trailing space.
std::string Entry(const std::string& code, int index, const std::vector<std::optional<std::string>>& keys,
                  const TCodePage& codePage) {
  std::string line = NameToUtf8(code) + ' ' + std::to_string(index);
  if (!formats::KeyOf(keys, index).empty()) line += ' ' + codePage.ToUtf8(formats::KeyOf(keys, index));
  return line;
}

std::string Places(const std::vector<std::string>& places) {
  std::string list;
  for (const auto& p : places) list += (list.empty() ? "" : ", ") + NameToUtf8(p);
  return list;
}

// A glyph hint stands for all entries that use the byte but is printed at the first one, hence
// "zuerst hier" as soon as there is more than one.
std::string Uses(int entries) {
  return entries == 1 ? "in 1 Eintrag" : "in " + std::to_string(entries) + " Einträgen, zuerst hier";
}

std::string GlyphMessage(const formats::TGlyphHint& h, std::size_t fonts, const TCodePage& codePage) {
  // An empty Lacking means that no font at all has the byte, not that none lacks it. With 2 of 5
  // fonts lacking it, the second form names those two places.
  if (h.Lacking.empty())
    return Quoted(h.Byte, codePage) + " hat in keiner Schrift ein Zeichen (" + Uses(h.Entries) + ")";
  return Quoted(h.Byte, codePage) + " fehlt in " + std::to_string(h.Lacking.size()) + " von " +
         std::to_string(fonts) + " Schriften: " + Places(h.Lacking) + " (" + Uses(h.Entries) + ")";
}

std::string WidthMessage(const formats::TWidthHint& h) {
  return std::to_string(h.Mine) + " px breit in " + NameToUtf8(h.Font) + ", in den anderen Sprachen höchstens " +
         std::to_string(h.Budget) + " px" + (h.AlsoIn.empty() ? "" : " (breiter auch in: " + Places(h.AlsoIn) + ")");
}

}  // namespace

// The existence test comes before FontsAt, so a mistyped path ends as a usage error that quotes
// the option as it was typed. Without the option the game folder is searched, and finding nothing
// there is no error here.
fonts::TFontSet LoadFonts(const TGame& game, const std::string& fontsOption, bool keepImages) {
  if (fontsOption.empty()) return fonts::FindFonts(game.Dir, keepImages);
  const std::string path = OutputPath(fontsOption);
  if (!SystemFilesForReading().Inspect(ToNativePath(path)).Exists)
    throw EUsageError(TUsageErrorKind::FontsMissing, fontsOption);
  return fonts::FontsAt(path, keepImages);
}

// `has` must hold at least 256 entries, because each byte value is used as an index. With 0x20 and
// A, B, C set the result is "0x20 A–C".
std::string ByteRanges(const std::vector<bool>& has, const TCodePage& codePage) {
  std::string out;
  for (int b = 0; b < 256; ++b) {
    if (!has[static_cast<std::size_t>(b)]) continue;
    int end = b;
    // A run joins bytes that show a character each; a number stands alone.
    const auto plain = [&](int c) { return Shown(static_cast<unsigned char>(c), codePage).rfind("0x", 0) != 0; };
    // The bound is tested before `has` is read, so a run may end at 0xFF. Runs follow byte values
    // and not kinds of characters: a font with everything from 0x21 to 0x7E gives "!–~".
    if (plain(b))
      while (end + 1 < 256 && has[static_cast<std::size_t>(end + 1)] && plain(end + 1)) ++end;
    if (!out.empty()) out += ' ';
    out += Shown(static_cast<unsigned char>(b), codePage);
    // A dash is used only from three bytes on: A to C gives "A–C", while A and B alone give "A B".
    // A single byte has end == b and adds nothing more.
    if (end > b + 1) out += "–" + Shown(static_cast<unsigned char>(end), codePage);
    else if (end == b + 1) out += ' ' + Shown(static_cast<unsigned char>(end), codePage);
    // The loop's own increment then continues behind the run, so no byte is listed twice.
    b = end;
  }
  return out.empty() ? "keine" : out;
}

void PrintFontNotices(const fonts::TFontSet& set, std::ostream& out, const std::string& prefix) {
  for (const auto& s : set.Skipped) out << prefix << "Schrift übergangen: " << NameToUtf8(s.Place) << ": " << s.Why << '\n';
  // This looks only at the fonts that were read. If candidates were found but all of them skipped,
  // the reasons come first and this notice follows.
  if (set.Fonts.empty())
    out << prefix << "Keine Schriften gefunden (.ffn-Dateien und .viv-Archive bis " << fonts::DeepestFolder
        << " Ordner tief): Zeichen und Breiten in Pixeln nicht geprüft.\n";
}

namespace {

struct TFontsOptions {
  std::string Fonts;  // --fonts; empty: the game's
};

// One block per font: its place, version, glyphs, line height, kerning and
// the characters it has; then the fonts that could not be read, with why.
int CmdFonts(const TGame& game, const TFontsOptions& opt, const TCodePage& codePage, std::ostream& out) {
  // The atlas images are not asked for, since the listing needs only codes and measures.
  const fonts::TFontSet set = LoadFonts(game, opt.Fonts);
  for (const auto& f : set.Fonts) {
    const auto& font = f.Font;
    out << NameToUtf8(f.Place) << '\n'
        << "  Version " << font.Version << ", " << font.Glyphs.size() << " Zeichen, Zeilenhöhe " << font.LineHeight()
        << " px (" << font.Ascent << " über, " << font.Descent << " unter der Grundlinie)";
    if (!font.Kerning.empty()) out << ", " << font.Kerning.size() << " Unterschneidungspaare";
    out << '\n';
    int wide = 0;
    // The comparison adds 0 or 1. Glyphs with codes above 0xFF cannot appear in ByteRanges, which
    // ends at one byte, so they are counted separately.
    for (const auto& g : font.Glyphs) wide += g.Code > 0xFF;
    out << "  Zeichen (" << codePage.Name() << "): " << ByteRanges(font.Bytes(), codePage);
    if (wide > 0) out << " (dazu " << wide << " Codes über 0xFF, die kein Byte eines Textes erreicht)";
    out << '\n';
  }
  PrintFontNotices(set, out);
  return ExitDone;
}

}  // namespace

TCommand AddFonts(CLI::App& app) {
  auto opt = std::make_shared<TFontsOptions>();
  auto* cmd = app.add_subcommand("fonts", "Die Schriften des Spiels auflisten und welche Zeichen sie haben");
  // The search depth is plain text here, whereas PrintFontNotices prints fonts::DeepestFolder, so
  // a change of that constant has to be repeated in this help.
  cmd->footer("Gesucht werden .ffn-Dateien (gleich welcher Schreibung) bis 4 Ordner tief unter\n"
              "dem Spielordner und die Schriften in .viv-Archiven dort (auch in Archiven in\n"
              "Archiven); eine Verknüpfung aus dem Spielordner hinaus wird nicht gelesen.\n"
              "Je Schrift: wo sie liegt (FrontEnd/fe.viv:title.ffn für ein Archivteil),\n"
              "Version, Zahl der Zeichen, Zeilenhöhe und die Zeichen, für die sie ein Bild hat,\n"
              "in der Codepage des Laufs: das Spiel zeichnet ein Byte des Textes mit dem\n"
              "Zeichen dieses Codes, gleich was dessen Bild zeigt. Eine beschädigte Schrift\n"
              "wird mit dem Grund genannt und übergangen. Liest nur.");
  cmd->add_option("--fonts", opt->Fonts, "Andere Schriften als die des Spiels (Ordner, .ffn-Datei oder .viv-Archiv)")
      ->type_name("ORDNER|DATEI");
  return {cmd, [opt](const TGame& game, const TCodePage& codePage) { return CmdFonts(game, *opt, codePage, std::cout); }};
}

// The heading is written even when `all` is empty, so whether there is anything to report is for
// the caller to decide. `fonts` is the number of fonts read, the total in "fehlt in 2 von 5".
void PrintFontHints(const std::vector<formats::TLanguageFontHints>& all,
                    const std::vector<std::optional<std::string>>& keys, std::size_t fonts,
                    const TCodePage& codePage, std::ostream& out) {
  out << "Hinweise zu den Schriften des Spiels (ein Zeichen gilt als vorhanden, wenn die Schrift eines für sein "
         "Byte hat; was es zeigt, sieht check nicht):\n";
  for (const auto& lang : all) {
    // Glyph hints carry the first entry that uses the byte, width hints the one entry that is too
    // wide.
    for (const auto& h : lang.Glyphs)
      out << Entry(lang.Code, h.First, keys, codePage) << ": " << GlyphMessage(h, fonts, codePage) << '\n';
    for (const auto& h : lang.Widths) out << Entry(lang.Code, h.Index, keys, codePage) << ": " << WidthMessage(h) << '\n';
  }
}

namespace {

// Holds the fields that both kinds of hint share and returns the object so that the caller can add
// its own. An entry without a key gets null rather than an empty string, so the field is present
// either way.
formats::TJsonObject Item(const char* kind, const std::string& code, int index,
                          const std::vector<std::optional<std::string>>& keys, const std::string& message,
                          const TCodePage& codePage) {
  formats::TJsonObject o;
  o.Add("kind", kind).Add("language", NameToUtf8(code)).Add("index", index);
  if (formats::KeyOf(keys, index).empty()) o.AddNull("key");
  else o.Add("key", codePage.ToUtf8(formats::KeyOf(keys, index)));
  o.Add("message", message);
  return o;
}

std::string PlacesJson(const std::vector<std::string>& places) {
  std::vector<std::string> items;
  for (const auto& p : places) items.push_back(formats::JsonString(NameToUtf8(p)));
  return formats::JsonArray(items);
}

}  // namespace

// Appends to `items` and leaves what is already there, so hints can join other findings in one
// array.
void FontHintsAsJson(const std::vector<formats::TLanguageFontHints>& all,
                     const std::vector<std::optional<std::string>>& keys, std::size_t fonts,
                     const TCodePage& codePage, std::vector<std::string>& items) {
  for (const auto& lang : all) {
    for (const auto& h : lang.Glyphs) {
      // The same test on Lacking as in GlyphMessage, so kind and message agree. An empty "fonts"
      // array therefore goes with "glyph-missing".
      auto o = Item(h.Lacking.empty() ? "glyph-missing" : "glyph-missing-in-some", lang.Code, h.First, keys,
                    GlyphMessage(h, fonts, codePage), codePage);
      // "character" is converted directly and not through Shown, so a no-break space appears here
      // as itself, while the message gives its number.
      o.Add("byte", formats::ByteText(h.Byte))
          .Add("character", codePage.ToUtf8(std::string(1, static_cast<char>(h.Byte))))
          .Add("entries", h.Entries)
          .AddJson("fonts", PlacesJson(h.Lacking));
      items.push_back(o.Str());
    }
    for (const auto& h : lang.Widths) {
      auto o = Item("wider-in-pixels", lang.Code, h.Index, keys, WidthMessage(h), codePage);
      o.Add("font", NameToUtf8(h.Font)).Add("width", h.Mine).Add("budget", h.Budget).AddJson("alsoIn", PlacesJson(h.AlsoIn));
      items.push_back(o.Str());
    }
  }
}

std::string FontsJson(const fonts::TFontSet& set) {
  std::vector<std::string> places;
  for (const auto& f : set.Fonts) places.push_back(f.Place);
  return PlacesJson(places);
}

// Gives each skipped font with its reason. With nothing skipped the array is empty, not null.
std::string SkippedFontsJson(const fonts::TFontSet& set) {
  std::vector<std::string> items;
  for (const auto& s : set.Skipped)
    items.push_back(formats::TJsonObject().Add("place", NameToUtf8(s.Place)).Add("why", s.Why).Str());
  return formats::JsonArray(items);
}

}  // namespace vorlix::cli
