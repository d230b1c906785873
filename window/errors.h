#pragma once
// Errors of the window's own commands. They carry facts; the German text is
// derived from the kind in WindowErrorText() alone.

#include "install/errors.h"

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

using EWindowError = EWithFacts<TWindowErrorFacts, WindowErrorText>;

}  // namespace vorlix
