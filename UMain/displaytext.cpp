#include "displaytext.h"

#include "codepage.h"

#include <QList>

namespace vorlix {

QString ToDisplay(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

std::optional<std::string> FromDisplay(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString ToMemo(const std::string& bytes) {
  QString text = ToDisplay(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

std::optional<std::string> FromMemo(const QString& text) {
  QString crlf = text;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromDisplay(crlf);
}

QString FirstForeignCharacter(const QString& text) {
  for (const uint unit : text.toUcs4()) {
    const char32_t cp = unit;
    if (cp != 0 && UnicodeToCp1252(cp)) continue;
    return QString::fromUcs4(&cp, 1) + QStringLiteral(" (") + QString::fromStdString(CodePointName(cp)) +
           QLatin1Char(')');
  }
  return {};
}

}  // namespace vorlix
