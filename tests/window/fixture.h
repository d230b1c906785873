#pragma once
// What the window tests share: a message seam that records and answers, a
// fake registry file, the window opened on a game folder (tests/support's
// builder), and finding controls.

#include "window/UMain.h"
#include "tests/support/textfiles.h"

#include <QList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlix::test {

struct TShown {
  TMessage Message;
  bool OwnedByWindow = false;
};

class TFakeMessages final : public TMessageSeam {
public:
  QMessageBox::StandardButton Show(QWidget* owner, const TMessage& message) override;
  std::vector<TShown> Shown;
  QMessageBox::StandardButton Answer = QMessageBox::Ok;
  // When set, runs while the box is up (another program at work, say) and
  // gives the answer instead of Answer.
  std::function<QMessageBox::StandardButton(const TMessage&)> Respond;
};

// A Wine system.reg holding the game's key with the given value line, or no key at all.
std::string WriteSystemReg(const QTemporaryDir& dir, const std::string& valueLine);

// The window, shown, started on a folder.
std::unique_ptr<TfrmMain> Open(TStartup startup);
std::unique_ptr<TfrmMain> OpenOn(const TGameDir& game, TFakeMessages& messages);
// The keys and one language written into the game, the window opened on it
// and "Öffnen" clicked.
std::unique_ptr<TfrmMain> OpenLoaded(const TGameDir& game, TFakeMessages& messages,
                                     const std::vector<std::string>& keys, const std::vector<std::string>& texts,
                                     const std::string& code = "ENG");

template <class T>
T* Find(QWidget& window, const char* name) {
  T* w = window.findChild<T*>(QLatin1String(name));
  if (!w) qFatal("control %s missing", name);
  return w;
}

// A real click into the list's row, as the mouse does it.
void ClickRow(TfrmMain& window, int row);
int SelectedRow(TfrmMain& window);
// The key list's rows as the view reads them from its model.
int RowCount(TfrmMain& window);
QString RowText(TfrmMain& window, int row);
QStringList Rows(TfrmMain& window);
// Types any characters, as a keyboard with them would (keyClicks knows ASCII only).
void Type(QWidget* widget, const QString& text);
// Windows-1252 bytes of a shown text, for byte-for-byte comparisons.
std::string Bytes(const QString& text);

}  // namespace vorlix::test
