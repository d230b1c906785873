/*
 * Composes the message of an exchange error from its facts. Both public constructors end in the
 * one that takes facts, which fixes what() with the place and keeps the bare text beside it.
 */
#include "exchange/errors.h"
#include "exchange/placederror.h"

namespace vorlix::formats {

std::string PlacedText(const std::string& file, int line, const std::string& text) {
  std::string place = file;
  if (line > 0) place += (place.empty() ? "Zeile " : ":") + std::to_string(line);
  return place.empty() ? text : place + ": " + text;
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

EPlacedError::EPlacedError(TFormatErrorFacts facts)
    : std::runtime_error(PlacedText(facts.File, facts.Line.value_or(0), FormatErrorText(facts))),
      facts_(std::move(facts)),
      text_(FormatErrorText(facts_)) {}

EPlacedError::EPlacedError(std::string text, int line, std::string file)
    : EPlacedError(TextFacts(std::move(text), line, std::move(file))) {}

EPlacedError EPlacedError::InFile(const std::string& file) const {
  if (!facts_.File.empty()) return *this;
  TFormatErrorFacts f = facts_;
  f.File = file;
  return EPlacedError(std::move(f));
}

}  // namespace vorlix::formats
