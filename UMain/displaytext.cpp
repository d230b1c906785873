/*
 * Converts between the table's bytes and the controls' Unicode: a cached lookup of all 256 byte
 * values on the way in, a detour over UTF-8 on the way out.
 */
#include "UMain/displaytext.h"

#include "install/codepage.h"

#include <QList>

#include <array>

namespace vorlix {

QString ToDisplay(std::string_view bytes) {
  // Every Windows-1252 character is one UTF-16 unit: one pass, no UTF-8 between.
  static const auto units = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(b)));
    return table;
  }();
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  // Without the unsigned cast a byte above 0x7F could index below the table; ü, 0xFC, must reach
  // slot 252.
  for (const char c : bytes) *out++ = QChar(units[static_cast<unsigned char>(c)]);
  return text;
}

std::optional<std::string> FromDisplay(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString FirstForeignCharacter(const QString& text) {
  for (const uint unit : text.toUcs4()) {
    const char32_t cp = unit;
    // U+0000 counts as foreign whatever the conversion says, so a NUL in the text is reported too.
    if (cp != 0 && UnicodeToCp1252(cp)) continue;
    return QString::fromUcs4(&cp, 1) + QStringLiteral(" (") + QString::fromStdString(CodePointName(cp)) +
           QLatin1Char(')');
  }
  return {};
}

}  // namespace vorlix
