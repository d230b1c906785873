#pragma once
// The one error of reading and writing exchange files: the facts of what
// went wrong (formats/errors.h) with the place it concerns, printed as
// compilers and gettext print theirs, "FILE:LINE: text" ("FILE: text"
// without a line, the text alone without a file).

#include "exchange/errors.h"

#include <stdexcept>
#include <string>

namespace vorlix::formats {

class EPlacedError : public std::runtime_error {
public:
  explicit EPlacedError(TFormatErrorFacts facts);
  // A text composed elsewhere (kind Text).
  explicit EPlacedError(std::string text, int line = 0, std::string file = {});

  const TFormatErrorFacts& Facts() const noexcept { return facts_; }
  TFormatErrorKind Kind() const noexcept { return facts_.Kind; }
  const std::string& Text() const noexcept { return text_; }
  int Line() const noexcept { return facts_.Line.value_or(0); }  // counted from 1; 0 when no line is concerned
  const std::string& File() const noexcept { return facts_.File; }

  // The same error in `file`, unless it names a file already.
  EPlacedError InFile(const std::string& file) const;

private:
  TFormatErrorFacts facts_;
  std::string text_;
};

// "FILE:LINE: text" with the parts that are there.
std::string PlacedText(const std::string& file, int line, const std::string& text);

}  // namespace vorlix::formats
