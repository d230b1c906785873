#include "window/busycursor.h"

#include <QApplication>
#include <QCursor>

namespace vorlix {

TBusyCursor::TBusyCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the cursor and pending paints show before the work starts. Clicks
  // and keys wait: handling them here would start a command inside this one.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TBusyCursor::~TBusyCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace vorlix
