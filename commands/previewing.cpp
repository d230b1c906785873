/*
 * Turns one language entry into a PNG. The language is loaded for reading, the entry is found by
 * its key, and the fonts to try are gathered in order: all of the set, or just the one named. The
 * first that can draw the text supplies the picture, and nothing goes to the destination before a
 * drawing has succeeded. Each refusal here leaves as an EPlacedError.
 */
#include "commands/previewing.h"

#include "codepage/systemcodepage.h"
#include "commands/gamelanguages.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "exchange/png.h"
#include "fonts/drawing.h"

namespace vorlix::formats {

namespace {

std::string Places(const fonts::TFontSet& set) {
  std::string list;
  for (const auto& f : set.Fonts) list += (list.empty() ? "" : ", ") + NameToUtf8(f.Place);
  return list;
}

// Never returns, so Preview can use what it has just tested without a further branch.
[[noreturn]] void Refuse(TFormatErrorKind kind, const std::string& name = {}, const std::string& other = {},
                         const std::string& detail = {}) {
  TFormatErrorFacts f = FormatFacts(kind);
  f.Name = name;
  f.Other = other;
  f.Detail = detail;
  throw EPlacedError(std::move(f));
}

}  // namespace

TPreviewDone Preview(const TPreviewRequest& request, const TDestination& to) {
  const fonts::TFontSet empty;
  // A null Fonts pointer is handled as an empty set and ends in PreviewNoFonts.
  const fonts::TFontSet& set = request.Fonts ? *request.Fonts : empty;
  const auto table = LoadForReading(request.InstallDir, request.Code);
  // A key the code page cannot hold gives no value; the loop is then skipped and the key is
  // reported as unknown.
  const auto key = request.CodePage.FromUtf8(request.Key);
  const TText* entry = nullptr;
  for (int i = 0; key && i < table->TextCount && !entry; ++i)
    if (table->Texts[i].Key == *key) entry = &table->Texts[i];
  if (!entry) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::PreviewKeyUnknown);
    f.Key = request.Key;
    f.Name = NameToUtf8(request.Code);
    throw EPlacedError(std::move(f));
  }
  if (set.Fonts.empty()) Refuse(TFormatErrorKind::PreviewNoFonts);
  // Pointers into the request's font set, which has to outlive the call.
  std::vector<const fonts::TFoundFont*> candidates;
  if (request.Font.empty()) {
    for (const auto& f : set.Fonts) candidates.push_back(&f);
  } else {
    const auto name = Utf8ToName(request.Font);
    const fonts::TFoundFont* named = name ? fonts::FindFontNamed(set, *name) : nullptr;
    if (!named) Refuse(TFormatErrorKind::PreviewFontUnknown, request.Font, Places(set));
    candidates.push_back(named);
  }
  // Without --font the first font that can be drawn; a named one, or the
  // last, says why it cannot.
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    fonts::TDrawFault fault{};
    const auto image = fonts::DrawText(candidates[c]->Font, entry->Text, &fault);
    if (!image) {
      if (c + 1 < candidates.size()) continue;
      // A font without an atlas passes type 0 to the fault text.
      const int type = candidates[c]->Font.Atlas ? candidates[c]->Font.Atlas->Type : 0;
      Refuse(TFormatErrorKind::PreviewNotDrawn, NameToUtf8(candidates[c]->Place), {}, fonts::DrawFaultText(fault, type));
    }
    WriteTo(to, PngBytes(image->Width, image->Height, image->Rgba));
    return {candidates[c]->Place, image->Width, image->Height, entry->Text};
  }
  Refuse(TFormatErrorKind::PreviewNoFonts);
}

}  // namespace vorlix::formats
