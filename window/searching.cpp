// Sorting the key list, the quick key box and the search in the texts.

#include "window/UMain.h"

#include "window/busycursor.h"
#include "window/displaytext.h"
#include "window/keylist.h"
#include "text/ordering.h"
#include "text/table.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace vorlix {

void TfrmMain::cmdSortClick() {
  TBusyCursor busy;
  SortByKey(*table_);
  // In place, so that the selected row number stays.
  keys_->KeysMoved();
}

void TfrmMain::txtQuickChange() {
  if (KeyRows() == 0) return;
  if (SelectedRow() < 0) SelectRow(0);
  // A character the code page lacks begins no key.
  const auto pattern = FromDisplay(txtQuick->text(), codePage_);
  if (!pattern) return;
  const int row = FindKeyPrefix(*table_, SelectedRow(), *pattern);
  if (row < 0) return;
  SelectRow(row);
  lstKeysClick(txtQuick);
}

void TfrmMain::txtSearchEnter() {
  cmdSearch->setDefault(true);
  txtSearch->selectAll();
}

void TfrmMain::txtSearchExit() { cmdSearch->setDefault(false); }

QString TfrmMain::NotFoundText(const QString& term) {
  return QStringLiteral("Der Begriff \"") + term + QStringLiteral("\" wurde nicht gefunden.\r\r") +
         QStringLiteral("Hinweis: Die Suche beginnt immer vom gewählten Eintrag aus abwärts.");
}

void TfrmMain::cmdSearchClick() {
  if (SelectedRow() < 0) SelectRow(0);
  const QString term = txtSearch->text();
  const auto bytes = FromDisplay(term, codePage_);
  // A term with a character the code page lacks occurs in no text.
  const int row = bytes ? FindInTexts(*table_, SelectedRow(), *bytes, chkCase->isChecked()) : -1;
  if (row < 0) {
    Message(NotFoundText(term), QStringLiteral("Suche"), QMessageBox::Information, QMessageBox::Ok);
    return;
  }
  SelectRow(row);
  lstKeysClick(lstKeys);
}

}  // namespace vorlix
