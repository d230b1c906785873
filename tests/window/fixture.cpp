/*
 * Operates the main window as a user would: opens it, clicks, types, and reads the key list back.
 * OpenLoaded builds on OpenOn, and that on Open, each adding one step of preparation. Message
 * boxes go to a fake that records and answers at once, so no test blocks on one. The window gets
 * only a pointer to the caller's fake, which must therefore outlive it.
 */
#include "tests/window/fixture.h"

#include "codepage/codepage.h"

#include <QListView>
#include <QPushButton>

namespace vorlix::test {

// Records first, so that Respond already finds its message last in Shown.
QMessageBox::StandardButton TFakeMessages::Show(QWidget* owner, const TMessage& message) {
  Shown.push_back({message, owner != nullptr});
  if (Respond) return Respond(message);
  // NoButton: the box closed without a choice.
  if (Answer == QMessageBox::NoButton || message.Buttons.testFlag(Answer)) return Answer;
  // Answer is not among the box's buttons: a fake set to Yes still gives Ok to a plain notice.
  return QMessageBox::Ok;
}

std::string WriteSystemReg(const QTemporaryDir& dir, const std::string& valueLine) {
  const std::string path = dir.path().toStdString() + "/system.reg";
  std::string body = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
  if (!valueLine.empty())
    body += "[Software\\\\EA Games\\\\Need For Speed Hot Pursuit 2] 1700000000\n#time=1\n" + valueLine + "\n";
  WriteFileBytes(path, body);
  return path;
}

std::unique_ptr<TfrmMain> Open(TStartup startup) {
  auto window = std::make_unique<TfrmMain>(std::move(startup));
  // A window that may not show is returned hidden, so a test can still examine it.
  if (window->MayShow()) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("window not exposed");
  }
  return window;
}

std::unique_ptr<TfrmMain> OpenOn(const TGameDir& game, TFakeMessages& messages) {
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &messages;
  return Open(std::move(startup));
}

std::unique_ptr<TfrmMain> OpenLoaded(const TGameDir& game, TFakeMessages& messages,
                                     const std::vector<std::string>& keys, const std::vector<std::string>& texts,
                                     const std::string& code) {
  // The files must be in place before the click below reads them.
  game.WriteLanguage(code, keys, texts);
  auto window = OpenOn(game, messages);
  Find<QPushButton>(*window, "cmdRead")->click();
  return window;
}

void ClickRow(TfrmMain& window, int row) {
  auto* list = Find<QListView>(window, "lstKeys");
  const QModelIndex index = list->model()->index(row, 0);
  // A row scrolled out of view has its rectangle outside the viewport, where the click would miss
  // it.
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

int SelectedRow(TfrmMain& window) {
  const auto rows = Find<QListView>(window, "lstKeys")->selectionModel()->selectedRows();
  // -1 stands for no selection.
  return rows.isEmpty() ? -1 : rows.front().row();
}

int RowCount(TfrmMain& window) { return Find<QListView>(window, "lstKeys")->model()->rowCount(); }

QString RowText(TfrmMain& window, int row) {
  const QAbstractItemModel* model = Find<QListView>(window, "lstKeys")->model();
  return model->data(model->index(row, 0), Qt::DisplayRole).toString();
}

QStringList Rows(TfrmMain& window) {
  QStringList rows;
  for (int i = 0; i < RowCount(window); ++i) rows << RowText(window, i);
  return rows;
}

void Type(QWidget* widget, const QString& text) {
  // Goes by UTF-16 units, so a character above U+FFFF arrives as two key events.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

std::string Bytes(const QString& text) {
  auto bytes = Utf8ToCp1252(text.toStdString());
  // Stops the test program, as there are no bytes to compare with.
  if (!bytes) qFatal("text outside Windows-1252");
  return *bytes;
}

}  // namespace vorlix::test
