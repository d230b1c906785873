#pragma once
// Every message box of the window goes through one seam, so that tests can
// read what would be shown and choose the answer.

#include <QMessageBox>
#include <QString>

#include <exception>
#include <memory>

namespace vorlix {

struct TMessage {
  QString Text;   // a CR stands for a line break
  QString Title;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;  // the box's own choice when none
};

class TMessageSeam {
public:
  virtual ~TMessageSeam() = default;
  // The window that owns the box; null only before there is one.
  virtual QMessageBox::StandardButton Show(QWidget* owner, const TMessage& message) = 0;
};

// The real boxes.
class TMessageBoxes final : public TMessageSeam {
public:
  QMessageBox::StandardButton Show(QWidget* owner, const TMessage& message) override;
};

// The box the real seam shows: plain text with CRs as line breaks, the
// window's font and, as on Windows, no pictures on its buttons.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const TMessage& message);

// The title of the application, of the general error report and of nothing else.
inline const QString AppTitle = QStringLiteral("Vorlix");

// The text the general error report shows for an error: the German text of a
// file error (without its path) or the error's own text, with a full stop
// appended when the last character is greater than '.'.
QString ErrorReportText(const std::exception& error);
// The same for the exception being handled, of whatever type; inside a catch block only.
QString ErrorReportText();
QString WithFullStop(const QString& text);

}  // namespace vorlix
