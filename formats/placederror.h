#pragma once
// The one error of reading and writing exchange files: a text with the
// place it concerns, printed as compilers and gettext print theirs,
// "FILE:LINE: text" ("FILE: text" without a line, the text alone without a file).

#include <stdexcept>
#include <string>

namespace vorlix::formats {

class EPlacedError : public std::runtime_error {
public:
  explicit EPlacedError(std::string text, int line = 0, std::string file = {});

  const std::string& Text() const noexcept { return text_; }
  int Line() const noexcept { return line_; }  // counted from 1; 0 when no line is concerned
  const std::string& File() const noexcept { return file_; }

  // The same error in `file`, unless it names a file already.
  EPlacedError InFile(const std::string& file) const;

private:
  std::string text_;
  int line_;
  std::string file_;
};

// "FILE:LINE: text" with the parts that are there.
std::string PlacedText(const std::string& file, int line, const std::string& text);

}  // namespace vorlix::formats
