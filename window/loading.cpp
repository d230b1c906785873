// Opening and closing a language, showing an entry and applying a changed text.

#include "window/UMain.h"

#include "window/busycursor.h"
#include "window/displaytext.h"
#include "window/errors.h"
#include "window/keylist.h"
#include "window/memospelling.h"
#include "window/memotext.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "codepage/systemcodepage.h"
#include "files/errors.h"
#include "text/filestamp.h"
#include "text/reader.h"
#include "text/table.h"
#include "text/writer.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <exception>

namespace vorlix {

void TfrmMain::cmdReadClick() {
  TBusyCursor busy;
  const TLanguageFiles files = ResolveLanguageFiles(game_.Dir, SelectedCode());
  // A save a kill cut short is settled before the files are stamped, or its
  // settling would count as another program's change. A failure is reported
  // where the load reports its own, the list emptied as for any failed load.
  std::exception_ptr unsettled;
  try {
    const TSettled settled = FinishInterruptedLanguageSave(files);
    // A journal this program cannot vouch for is not applied: said, and
    // the files are read as they are.
    if (settled.LeftAlone()) {
      QApplication::restoreOverrideCursor();
      const auto again = qScopeGuard([] { QApplication::setOverrideCursor(Qt::WaitCursor); });
      Message(QString::fromStdString(ForeignJournalNotice(NameToUtf8(NameOf(settled.Journal)), settled.Doubt) + "."),
              QStringLiteral("Warnung!"), QMessageBox::Warning, QMessageBox::Ok);
    }
  } catch (const EFileError&) {
    unsettled = std::current_exception();
  }
  loaded_ = StampLanguageFiles(files);
  memoEntry_.reset();
  int read = 0;
  {
    // Emptying and filling the list is one reset; after a failure the keys
    // read so far stay, and no slot beyond them that an earlier load left.
    programSelects_ = true;
    keys_->BeginReset();
    const auto fill = qScopeGuard([&] {
      keys_->EndReset(read);
      programSelects_ = false;
    });
    if (unsettled) std::rethrow_exception(unsettled);
    TFileIdentity readFrom;
    LoadLanguage(*table_, files, [&read](std::string_view) { ++read; }, SystemFiles(), &readFrom);
    RefuseIfNotStamped(loaded_, readFrom);
  }
  EnableEdit(true);
  spelling_->SetLanguage(NameToUtf8(SelectedCode()));
}

void TfrmMain::cmdUnloadClick() {
  spelling_->SetLanguage("");
  table_->Clear();
  ClearKeys();
  {
    // Emptying the memo is no edit: "Übernehmen" keeps its state.
    const QSignalBlocker quiet(memText);
    memText->clear();
  }
  memoEntry_.reset();
  txtQuick->clear();
  EnableEdit(false);
}

void TfrmMain::lstKeysClick(QObject* sender) {
  const int row = SelectedRow();
  if (row < 0) return;
  const TText& entry = table_->Texts[row];
  memo_->Show(entry.Text);
  memoEntry_ = entry.OrigIndex;
  cmdApply->setEnabled(false);
  if (sender == lstKeys) txtQuick->setText(ToDisplay(entry.Key, codePage_));
}

void TfrmMain::memTextChange() { cmdApply->setEnabled(true); }

void TfrmMain::cmdApplyClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  const auto text = memo_->Read();
  if (!text)
    throw EWindowError({TWindowErrorKind::ForeignCharacter,
                        FirstForeignCharacter(memText->toPlainText(), codePage_).toStdString(), codePage_.Name()});
  // Into the entry the text came from: after sorting, the selected row may
  // stand for another one.
  const int slot = memoEntry_ ? table_->IndexOfOrig(*memoEntry_) : row;
  if (slot < 0) return;
  table_->Texts[slot].Text = *text;
  cmdApply->setEnabled(false);
}

}  // namespace vorlix
