/*
 * Composes the message in the constructor, so InFile has to build a new error to add a file name.
 */
#include "formats/placederror.h"

namespace vorlix::formats {

std::string PlacedText(const std::string& file, int line, const std::string& text) {
  std::string place = file;
  if (line > 0) place += (place.empty() ? "Zeile " : ":") + std::to_string(line);
  return place.empty() ? text : place + ": " + text;
}

// The base is initialised first, so PlacedText reads `text` and `file` before they are moved.
EPlacedError::EPlacedError(std::string text, int line, std::string file)
    : std::runtime_error(PlacedText(file, line, text)), text_(std::move(text)), line_(line), file_(std::move(file)) {}

EPlacedError EPlacedError::InFile(const std::string& file) const {
  return file_.empty() ? EPlacedError(text_, line_, file) : *this;
}

}  // namespace vorlix::formats
