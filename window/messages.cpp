#include "window/messages.h"

#include "window/appearance.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "files/errors.h"

#include <QAbstractButton>
#include <QStringDecoder>

namespace vorlix {

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const TMessage& message) {
  QString text = message.Text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  auto box = std::make_unique<QMessageBox>(message.Icon, message.Title, QString(), message.Buttons, owner);
  // Texts quote what the user typed and what folders are called: never markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  // A box is a window of its own and would take the application's font.
  box->setFont(WindowFont());
  for (QAbstractButton* button : box->buttons()) button->setIcon(QIcon());
  if (message.Default != QMessageBox::NoButton) box->setDefaultButton(message.Default);
  return box;
}

QMessageBox::StandardButton TMessageBoxes::Show(QWidget* owner, const TMessage& message) {
  return static_cast<QMessageBox::StandardButton>(MakeMessageBox(owner, message)->exec());
}

QString WithFullStop(const QString& text) {
  // Every character above U+007F is above '.' too.
  if (!text.isEmpty() && text.back().unicode() > u'.') return text + QLatin1Char('.');
  return text;
}

namespace {

// Our own texts are UTF-8; a text that is not (a path from the game's files)
// is taken in the system's code page, the one of names, rather than shown
// with replacement marks.
QString FromErrorBytes(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (utf8.hasError()) return QString::fromUtf8(NameToUtf8(bytes));
  return text;
}

}  // namespace

QString ErrorReportText(const std::exception& error) { return WithFullStop(FromErrorBytes(ErrorTextOf(error))); }

QString ErrorReportText() { return WithFullStop(FromErrorBytes(CurrentErrorText())); }

}  // namespace vorlix
