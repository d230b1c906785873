#include "tests/window/fixture.h"

#include "codepage/codepage.h"
#include "tests/support/textfiles.h"

#include <QDir>
#include <QListView>

#include <fstream>
#include <sstream>

namespace vorlix::test {

QMessageBox::StandardButton TFakeMessages::Show(QWidget* owner, const TMessage& message) {
  Shown.push_back({message, owner != nullptr});
  if (Respond) return Respond(message);
  // NoButton: the box closed without a choice.
  if (Answer == QMessageBox::NoButton || message.Buttons.testFlag(Answer)) return Answer;
  return QMessageBox::Ok;
}

TGame::TGame(const QString& sub) : root_(sub.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + sub) {
  QDir(root_).mkpath(QStringLiteral("Text"));
}

std::string TGame::FileBytes(const std::vector<std::string>& strings, bool wide) {
  // Built apart from the writer under test, so that the window's saves are
  // checked against bytes the writer did not make.
  return OffsetTableFile(strings, wide);
}

static void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) qFatal("cannot write %s", path.c_str());
}

void TGame::Keys(const std::vector<std::string>& keys) { WriteBytes(TextFile("text.dbg"), FileBytes(keys, false)); }

void TGame::Language(const std::string& code, const std::vector<std::string>& texts) {
  WriteBytes(TextFile("text." + code), FileBytes(texts, false));
  WriteBytes(TextFile("unicodeText." + code), FileBytes(texts, true));
}

std::string TGame::Dir() const { return root_.toStdString(); }
std::string TGame::TextFile(const std::string& name) const { return Dir() + "/Text/" + name; }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WriteSystemReg(const QTemporaryDir& dir, const std::string& valueLine) {
  const std::string path = dir.path().toStdString() + "/system.reg";
  std::string body = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
  if (!valueLine.empty())
    body += "[Software\\\\EA Games\\\\Need For Speed Hot Pursuit 2] 1700000000\n#time=1\n" + valueLine + "\n";
  WriteBytes(path, body);
  return path;
}

std::unique_ptr<TfrmMain> Open(TStartup startup) {
  auto window = std::make_unique<TfrmMain>(std::move(startup));
  if (window->MayShow()) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("window not exposed");
  }
  return window;
}

std::unique_ptr<TfrmMain> OpenOn(const TGame& game, TFakeMessages& messages) {
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &messages;
  return Open(std::move(startup));
}

void ClickRow(TfrmMain& window, int row) {
  auto* list = Find<QListView>(window, "lstKeys");
  const QModelIndex index = list->model()->index(row, 0);
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

int SelectedRow(TfrmMain& window) {
  const auto rows = Find<QListView>(window, "lstKeys")->selectionModel()->selectedRows();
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
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

std::string Bytes(const QString& text) {
  auto bytes = Utf8ToCp1252(text.toStdString());
  if (!bytes) qFatal("text outside Windows-1252");
  return *bytes;
}

}  // namespace vorlix::test
