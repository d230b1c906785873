#include "exchange/png.h"

#include "exchange/errors.h"
#include "exchange/placederror.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace vorlix::formats {

namespace {

// What libpng's callbacks fill; libpng leaves by longjmp, so nothing here
// needs its destructor run on the way out but what the caller owns.
struct TWriting {
  std::string* Out;
  char Error[256];
};

void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* w = static_cast<TWriting*>(png_get_io_ptr(png));
  w->Out->append(reinterpret_cast<const char*>(data), n);
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
  auto* w = static_cast<TWriting*>(png_get_error_ptr(png));
  std::snprintf(w->Error, sizeof w->Error, "%s", message ? message : "");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Returns false with the reason in `w.Error`. The rows are handed over as
// pointers the caller owns: the only locals past setjmp are plain ones.
bool Write(TWriting& w, int width, int height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &w, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string PngBytes(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::string out;
  TWriting w{&out, {}};
  std::vector<png_bytep> rows;
  if (width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    for (int y = 0; y < height; ++y)
      rows.push_back(const_cast<png_bytep>(rgba.data()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
  else
    std::snprintf(w.Error, sizeof w.Error, "Bild ohne Pixel");
  if (rows.empty() || !Write(w, width, height, rows.data())) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::PngFailed);
    f.Detail = w.Error;
    throw EPlacedError(std::move(f));
  }
  return out;
}

}  // namespace vorlix::formats
