#pragma once
// The table holds Windows-1252 bytes; the controls hold Unicode. Every
// string between the two passes here, over the one shared conversion.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

QString ToDisplay(std::string_view bytes);
// Nothing when the text holds a character Windows-1252 cannot hold.
std::optional<std::string> FromDisplay(const QString& text);

// The first character that Windows-1252 cannot hold, with its U+ name, for
// messages; empty when there is none.
QString FirstForeignCharacter(const QString& text);

}  // namespace vorlix
