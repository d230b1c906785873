#include "window/UMain.h"

#include "window/appearance.h"
#include "window/displaytext.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "window/keylist.h"
#include "window/memospelling.h"
#include "window/memotext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace vorlix {

TfrmMain::TfrmMain(TStartup startup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      startup_(std::move(startup)),
      codePage_(ChosenCodePage(startup_.CodePage)),
      table_(std::make_unique<TTextTable>()) {
  if (startup_.Messages) {
    messages_ = startup_.Messages;
  } else {
    ownMessages_ = std::make_unique<TMessageBoxes>();
    messages_ = ownMessages_.get();
  }
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Vorlix .:. BETA 2"));
  setWindowIcon(WindowIcon());
  setFont(WindowFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setGeometry(192, 107, 368, 312);
  setFixedSize(368, 312);
  CreateControls();
  memo_ = std::make_unique<TMemoText>(memText, codePage_);
  spelling_ = std::make_unique<TMemoSpelling>(memText, codePage_, startup_.DictionaryFolders);
  static_cast<TMemoEdit*>(memText)->ExtendMenu = [this](QMenu* menu, int at) { spelling_->AddSuggestions(menu, at); };
  ConnectHandlers();
  Report([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::ConnectHandlers() {
  const auto on = [this](auto* control, auto signal, void (TfrmMain::*handler)()) {
    connect(control, signal, this, [this, handler] { Report([this, handler] { (this->*handler)(); }); });
  };
  on(cmdRead, &QPushButton::clicked, &TfrmMain::cmdReadClick);
  on(cmdUnload, &QPushButton::clicked, &TfrmMain::cmdUnloadClick);
  on(cmdApply, &QPushButton::clicked, &TfrmMain::cmdApplyClick);
  on(cmdSave, &QPushButton::clicked, &TfrmMain::cmdSaveClick);
  on(cmdSort, &QPushButton::clicked, &TfrmMain::cmdSortClick);
  on(cmdSearch, &QPushButton::clicked, &TfrmMain::cmdSearchClick);
  on(memText, &QPlainTextEdit::textChanged, &TfrmMain::memTextChange);
  on(txtQuick, &QLineEdit::textChanged, &TfrmMain::txtQuickChange);
  connect(lstKeys->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!programSelects_) Report([this] { lstKeysClick(lstKeys); });
  });
  // Outside a dialog Qt has no default button: Enter in txtSearch presses "Go!"
  // here, whatever way the box got the focus.
  connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
    if (cmdSearch->isEnabled()) cmdSearch->click();
  });
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // Enter presses the button that has the focus, as Space does (and as on
  // Windows); Qt would leave it to buttons that are a default.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (button->isEnabled()) button->click();
      return true;
    }
  }
  // A click is a press and a release on the link. The second press of a
  // double-click arrives as a double-click event and opens nothing more.
  if (watched == Label2 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const bool pressed = linkPressed_;
    linkPressed_ = event->type() == QEvent::MouseButtonPress;
    if (!linkPressed_ && pressed && Label2->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
      Report([this] { Label2Click(); });
    return true;
  }
  if (watched == txtSearch && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const bool in = event->type() == QEvent::FocusIn;
    // Switching windows or opening a popup moves no focus between controls:
    // the handlers stay out of it. Yet the focus may arrive that way alone (no
    // window manager, focus follows the mouse, a message box just closed), and
    // "Go!" is the default exactly while the box has the focus.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      Report([this, in] { in ? txtSearchEnter() : txtSearchExit(); });
    else if (reason == Qt::ActiveWindowFocusReason || in)
      cmdSearch->setDefault(in);
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmMain::Report(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    Message(ErrorReportText(), AppTitle, QMessageBox::Critical, QMessageBox::Ok);
  }
}

QMessageBox::StandardButton TfrmMain::Message(const QString& text, const QString& title, QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons) {
  return Message(TMessage{text, title, icon, buttons});
}

QMessageBox::StandardButton TfrmMain::Message(const TMessage& message) {
  // Every box, the general error report too, belongs to the window: none gets
  // a task-bar button of its own, and none is left behind the window.
  return messages_->Show(this, message);
}

void TfrmMain::FormCreate() {
  std::optional<TGame> found;
  if (startup_.Registry && !startup_.GivenDir) {
    if (TGame game; FindInstallDir(*startup_.Registry, game.Dir)) found = std::move(game);
  } else {
    found = FindGame(startup_.GivenDir);
  }
  if (!found) {
    Message(QString::fromUtf8(GameNotFoundText), QStringLiteral("Fehler"), QMessageBox::Critical, QMessageBox::Ok);
    mayShow_ = false;
    return;
  }
  game_ = std::move(*found);
  cmdRead->setEnabled(true);
  for (const std::string& code : ListLanguages(game_.Dir))
    cmbLang->addItem(ToDisplay(code, NameCodePage()), QByteArray::fromStdString(code));
  cmbLang->setCurrentIndex(cmbLang->count() > 0 ? 0 : -1);
}

void TfrmMain::EnableEdit(bool loaded) {
  cmbLang->setEnabled(!loaded);
  cmdRead->setEnabled(!loaded);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdSort, cmdSave, lstKeys, memText, txtQuick, cmdUnload,
                                                     txtSearch, cmdSearch, chkCase})
    w->setEnabled(loaded);
}

void TfrmMain::Label2Click() {
  const QUrl url(QStringLiteral(VORLIX_UPDATE_URL "/"));
  if (startup_.OpenUrl)
    startup_.OpenUrl(url);
  else
    QDesktopServices::openUrl(url);
}

int TfrmMain::SelectedRow() const {
  const auto rows = lstKeys->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void TfrmMain::SelectRow(int row) {
  programSelects_ = true;
  lstKeys->selectionModel()->setCurrentIndex(keys_->index(row), QItemSelectionModel::ClearAndSelect);
  programSelects_ = false;
}

void TfrmMain::ClearKeys() {
  programSelects_ = true;
  keys_->BeginReset();
  keys_->EndReset(0);
  programSelects_ = false;
}

int TfrmMain::KeyRows() const { return keys_->rowCount(); }

std::string TfrmMain::SelectedCode() const {
  if (cmbLang->currentIndex() < 0) return {};
  return cmbLang->currentData().toByteArray().toStdString();
}

}  // namespace vorlix
