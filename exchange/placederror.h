#pragma once
// The one error of reading and writing exchange files: the facts of what
// went wrong (exchange/errors.h) with the place it concerns, printed as
// compilers and gettext print theirs, "FILE:LINE: text" ("FILE: text"
// without a line, the text alone without a file).

#include "exchange/errors.h"
#include "install/errors.h"

#include <string>

namespace vorlix::formats {

// The German text with its place, as what() holds it.
std::string PlacedErrorMessage(const TFormatErrorFacts& facts);

class EPlacedError : public EWithFacts<TFormatErrorFacts, PlacedErrorMessage> {
public:
  using EWithFacts::EWithFacts;
  // A text composed elsewhere (kind Text).
  explicit EPlacedError(std::string text, int line = 0, std::string file = {});

  std::string Text() const { return FormatErrorText(Facts()); }  // without its place
  int Line() const noexcept { return Facts().Line.value_or(0); }  // counted from 1; 0 when no line is concerned
  const std::string& File() const noexcept { return Facts().File; }

  // The same error in `file`, unless it names a file already.
  EPlacedError InFile(const std::string& file) const;
};

// "FILE:LINE: text" with the parts that are there.
std::string PlacedText(const std::string& file, int line, const std::string& text);

}  // namespace vorlix::formats
