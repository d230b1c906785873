#include "exchange/errors.h"
#include "exchange/placederror.h"

namespace vorlix::formats {

std::string PlacedText(const std::string& file, int line, const std::string& text) {
  std::string place = file;
  if (line > 0) place += (place.empty() ? "Zeile " : ":") + std::to_string(line);
  return place.empty() ? text : place + ": " + text;
}

std::string PlacedErrorMessage(const TFormatErrorFacts& facts) {
  return PlacedText(facts.File, facts.Line.value_or(0), FormatErrorText(facts));
}

namespace {

TFormatErrorFacts TextFacts(std::string text, int line, std::string file) {
  TFormatErrorFacts f;
  f.Text = std::move(text);
  if (line > 0) f.Line = line;
  f.File = std::move(file);
  return f;
}

}  // namespace

EPlacedError::EPlacedError(std::string text, int line, std::string file)
    : EWithFacts(TextFacts(std::move(text), line, std::move(file))) {}

EPlacedError EPlacedError::InFile(const std::string& file) const {
  if (!Facts().File.empty()) return *this;
  TFormatErrorFacts f = Facts();
  f.File = file;
  return EPlacedError(std::move(f));
}

}  // namespace vorlix::formats
