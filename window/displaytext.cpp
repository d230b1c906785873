/*
 * Turns code page bytes into text for the controls and back, and names the character that stops
 * the way back.
 */
#include "window/displaytext.h"

#include <QList>

namespace vorlix {

QString ToDisplay(std::string_view bytes, const TCodePage& codePage) {
  // Every character of the code page is one UTF-16 unit: one pass, no UTF-8 between.
  const char16_t* units = codePage.Utf16Units();
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  for (const char c : bytes) *out++ = QChar(units[static_cast<unsigned char>(c)]);
  return text;
}

std::optional<std::string> FromDisplay(const QString& text, const TCodePage& codePage) {
  return codePage.FromUtf8(text.toStdString());
}

QString FirstForeignCharacter(const QString& text, const TCodePage& codePage) {
  for (const uint unit : text.toUcs4()) {
    const char32_t cp = unit;
    // NUL counts as foreign, whatever the code page says of it.
    if (cp != 0 && codePage.FromUnicode(cp)) continue;
    return QString::fromUcs4(&cp, 1) + QStringLiteral(" (") + QString::fromStdString(CodePointName(cp)) +
           QLatin1Char(')');
  }
  return {};
}

}  // namespace vorlix
