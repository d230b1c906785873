#pragma once
// The preview: one entry's text drawn with one of the game's fonts, its own
// glyph pictures at its advances and kerning, as a PNG picture, so that a
// translator sees what the game will show (a Western glyph where a Polish
// letter was meant included).

#include "codepage/codepage.h"
#include "exchange/destination.h"
#include "fonts/finding.h"

#include <string>

namespace vorlix::formats {

struct TPreviewRequest {
  explicit TPreviewRequest(const TCodePage& codePage) : CodePage(codePage) {}
  TCodePage CodePage;
  std::string InstallDir;
  std::string Code;   // in the code page of names
  std::string Key;    // UTF-8 as typed
  std::string Font;   // the font's place or its end ("title.ffn"); "" for the first that can be drawn
  const fonts::TFontSet* Fonts = nullptr;  // read with their images
};

struct TPreviewDone {
  std::string Font;  // the place of the font drawn with
  int Width = 0, Height = 0;
  std::string Text;  // the entry's text, bytes of the 8-bit file
};

// Draws the entry and writes the PNG to `to`. Raises EPlacedError when the
// key, a font or a picture is missing, EFileError for the game's files.
TPreviewDone Preview(const TPreviewRequest& request, const TDestination& to);

}  // namespace vorlix::formats
