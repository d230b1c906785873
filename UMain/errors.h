#pragma once
// Errors of the window's own commands. They carry facts; the German text is
// derived from the kind in WindowErrorText() alone.

#include <stdexcept>
#include <string>

namespace vorlix {

enum class TWindowErrorKind {
  ForeignCharacter,  // a typed character the code page lacks; Character, CodePage
};

struct TWindowErrorFacts {
  TWindowErrorKind Kind = TWindowErrorKind::ForeignCharacter;
  std::string Character;  // as shown to the user, UTF-8
  std::string CodePage;   // the code page's name
};

// The German text, e.g. "Das Zeichen „Ж“ gibt es in Windows-1252 nicht. ...".
std::string WindowErrorText(const TWindowErrorFacts& facts);

class EWindowError : public std::runtime_error {
public:
  explicit EWindowError(TWindowErrorFacts facts);
  const TWindowErrorFacts& Facts() const noexcept { return facts_; }
  TWindowErrorKind Kind() const noexcept { return facts_.Kind; }

private:
  TWindowErrorFacts facts_;
};

}  // namespace vorlix
