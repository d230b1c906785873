#pragma once
// The table holds bytes in a Windows code page; the controls hold Unicode.
// Every string between the two passes here, over the one shared conversion:
// the game's texts and keys in the code page of the run, the program's own
// names (paths, language codes) in the code page of names.

#include "codepage/codepage.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

QString ToDisplay(std::string_view bytes, const TCodePage& codePage);
// Nothing when the text holds a character the code page cannot hold.
std::optional<std::string> FromDisplay(const QString& text, const TCodePage& codePage);

// The first character that the code page cannot hold, with its U+ name, for
// messages; empty when there is none.
QString FirstForeignCharacter(const QString& text, const TCodePage& codePage);

}  // namespace vorlix
