// Opening and closing a language, showing an entry and applying a changed text.

#include "UMain/UMain.h"

#include "UMain/busycursor.h"
#include "UMain/displaytext.h"
#include "UMain/keylist.h"
#include "UMain/memotext.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "text/errors.h"
#include "text/filestamp.h"
#include "text/reader.h"
#include "text/table.h"
#include "text/writer.h"

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <exception>
#include <stdexcept>

namespace vorlix {

void TfrmMain::cmdReadClick() {
  TBusyCursor busy;
  const TLanguageFiles files = ResolveLanguageFiles(InstallDir, SelectedCode());
  // A save a kill cut short is settled before the files are stamped, or its
  // settling would count as another program's change. A failure is reported
  // where the load reports its own, the list emptied as for any failed load.
  std::exception_ptr unsettled;
  try {
    FinishInterruptedLanguageSave(files);
  } catch (const EFileError&) {
    unsettled = std::current_exception();
  }
  loaded_ = StampLanguageFiles(files);
  memoEntry_ = -1;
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
    LoadLanguage(files, [&read](std::string_view) { ++read; });
  }
  EnableEdit(true);
}

void TfrmMain::cmdUnloadClick() {
  ProgramTable.Clear();
  ClearKeys();
  {
    // Emptying the memo is no edit: "Übernehmen" keeps its state.
    const QSignalBlocker quiet(memText);
    memText->clear();
  }
  memoEntry_ = -1;
  txtQuick->clear();
  EnableEdit(false);
}

void TfrmMain::lstKeysClick(QObject* sender) {
  const int row = SelectedRow();
  if (row < 0) return;
  const TText& entry = ProgramTable.Texts[row];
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
    throw std::runtime_error(("Das Zeichen " + FirstForeignCharacter(memText->toPlainText(), codePage_) +
                              " gibt es in " + QString::fromStdString(codePage_.Name()) +
                              " nicht. Der Text wurde nicht übernommen!")
                                 .toStdString());
  // Into the entry the text came from: after sorting, the selected row may
  // stand for another one.
  const int slot = memoEntry_ >= 0 ? ProgramTable.IndexOfOrig(memoEntry_) : row;
  if (slot < 0) return;
  ProgramTable.Texts[slot].Text = *text;
  cmdApply->setEnabled(false);
}

}  // namespace vorlix
