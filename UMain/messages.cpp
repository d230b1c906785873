#include "UMain/messages.h"

#include "install/codepage.h"
#include "text/errors.h"

#include <QStringDecoder>

namespace vorlix {

QMessageBox::StandardButton TMessageBoxes::Show(QWidget* owner, const TMessage& message) {
  QString text = message.Text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(message.Icon, message.Title, text, message.Buttons, owner);
  if (message.Default != QMessageBox::NoButton) box.setDefaultButton(message.Default);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString WithFullStop(const QString& text) {
  // In Windows-1252 every character above U+007F is a byte above '.', too.
  if (!text.isEmpty() && text.back().unicode() > u'.') return text + QLatin1Char('.');
  return text;
}

namespace {

// Our own texts are UTF-8; a text that is not (a path from the game's files)
// is taken as Windows-1252 rather than shown with replacement marks.
QString FromErrorBytes(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (utf8.hasError()) return QString::fromUtf8(Cp1252ToUtf8(bytes));
  return text;
}

}  // namespace

QString ErrorReportText(const std::exception& error) {
  if (const auto* file = dynamic_cast<const EFileError*>(&error)) return WithFullStop(FromErrorBytes(ErrorText(file->Facts())));
  return WithFullStop(FromErrorBytes(error.what()));
}

}  // namespace vorlix
