#pragma once
// The editor's one window. Its handlers are the program's commands; the data
// they work on are the window's own: the game's folder and the open language.

#include "window/messages.h"
#include "codepage/codepage.h"
#include "install/installation.h"
#include "text/filestamp.h"
#include "text/table.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QUrl;

namespace vorlix {

class TKeyListModel;
class TMemoSpelling;
class TMemoText;
class TRegistry;

// Where the window looks for the game and how it reaches the user. Empty
// members mean the real thing.
struct TStartup {
  std::optional<std::string> GivenDir;  // --install-dir, UTF-8; comes before the registry
  TRegistry* Registry = nullptr;        // the system's registry when null
  TMessageSeam* Messages = nullptr;     // real message boxes when null
  std::function<void(const QUrl&)> OpenUrl;  // the desktop's browser when empty
  std::optional<TCodePage> CodePage;         // --codepage; the system's ANSI code page when empty
  // Where the spelling's dictionaries are looked for; the system's when empty.
  std::optional<std::vector<std::filesystem::path>> DictionaryFolders;
};

class TfrmMain : public QWidget {
  Q_OBJECT

public:
  explicit TfrmMain(TStartup startup = {}, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // False when the game was not found: the window must never be shown.
  bool MayShow() const { return mayShow_; }

  void EnableEdit(bool loaded);

  // Handlers. They may raise; the connections run them through Report().
  void FormCreate();
  void Label2Click();
  void cmdReadClick();
  void cmdUnloadClick();
  void lstKeysClick(QObject* sender);
  void memTextChange();
  void cmdApplyClick();
  void cmdSortClick();
  void txtQuickChange();
  void txtSearchEnter();
  void txtSearchExit();
  void cmdSearchClick();
  void cmdSaveClick();

  // The texts of the save warning and of an unsuccessful search.
  static QString SaveWarningText(const std::string& installDir, const std::string& code);
  static QString NotFoundText(const QString& term);
  // The question before writing over files another program changed.
  static QString ChangedElsewhereText(const std::vector<std::string>& files);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateControls();
  void ConnectHandlers();
  // The general error report around one handler.
  void Report(const std::function<void()>& handler);
  QMessageBox::StandardButton Message(const QString& text, const QString& title, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons);
  QMessageBox::StandardButton Message(const TMessage& message);

  // Asks before writing over files that differ from `accepted`; on "Ja" they
  // become the accepted ones. False on "Nein". `busy`: asked under the busy
  // cursor, which gives way to the normal one for the question alone.
  bool MayOverwrite(TLanguageStamp& accepted, bool busy);

  int SelectedRow() const;
  // Selects a row without running lstKeysClick.
  void SelectRow(int row);
  void ClearKeys();
  int KeyRows() const;
  std::string SelectedCode() const;

  TStartup startup_;
  // The game's texts and keys are shown and taken in it.
  TCodePage codePage_;
  std::unique_ptr<TMessageSeam> ownMessages_;
  TMessageSeam* messages_ = nullptr;
  bool mayShow_ = true;
  bool programSelects_ = false;
  bool linkPressed_ = false;  // the left button went down on Label2
  TKeyListModel* keys_ = nullptr;
  std::unique_ptr<TMemoText> memo_;  // memText's text as bytes
  std::unique_ptr<TMemoSpelling> spelling_;  // memText's unknown words underlined
  // The file position (OrigIndex) of the entry whose text memText shows;
  // nothing while it shows none. Sorting moves entries under the rows, not this.
  std::optional<int> memoEntry_;
  // The game the window works on, found at its start.
  TGame game_;
  // The open language: its text table, owned for the run, and its files as
  // they were read ("Öffnen" resolves them once; "Speichern" replaces them).
  std::unique_ptr<TTextTable> table_;
  TLanguageStamp loaded_;

public:
  // The open language's table, as the window shows and changes it.
  const TTextTable& Table() const { return *table_; }
  // The spelling of memText.
  TMemoSpelling& Spelling() const { return *spelling_; }

public:
  // The controls, named as the window's layout names them.
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QListView* lstKeys = nullptr;
  QPlainTextEdit* memText = nullptr;
  QGroupBox* grpRead = nullptr;
  QPushButton* cmdRead = nullptr;
  QComboBox* cmbLang = nullptr;
  QPushButton* cmdUnload = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdSort = nullptr;
  QLineEdit* txtQuick = nullptr;
  QGroupBox* grpSearch = nullptr;
  QLineEdit* txtSearch = nullptr;
  QPushButton* cmdSearch = nullptr;
  QCheckBox* chkCase = nullptr;
};

}  // namespace vorlix
