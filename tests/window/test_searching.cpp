// Sorting the key list, the quick key box and "Go!".

#include "tests/window/fixture.h"

#include "text/table.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace vorlix;
using namespace vorlix::test;

// Exercises the ways to find a key in the main window: sorting the list, typing the start of a key
// and searching the texts with "Go!". Each test loads a small table into a real window, sends
// clicks and keys to it, and reads back the selected row, the text box and the recorded message
// boxes. The selection is the state these features share: both searches start from it and move
// downward only, and sorting keeps its row number, not its entry. A miss is reported in a box by
// "Go!" but passes silently in the quick box.
class TestSearching : public QObject {
  Q_OBJECT

private slots:
  void sortingKeepsTheSelectedRowNumber();
  void quickBoxJumpsAndNarrowsDownward();
  void goSearchesBelowTheSelection_data();
  void goSearchesBelowTheSelection();
  void enterInTheSearchBoxPressesGo();
  void enterSearchesHoweverTheBoxGotTheFocus_data();
  void enterSearchesHoweverTheBoxGotTheFocus();
};

void TestSearching::sortingKeepsTheSelectedRowNumber() {
  TGameDir game;
  TFakeMessages messages;
  // Upper and lower case of the same letters show the sort order: capitals come first, giving A,
  // B, a, b rather than A, a, B, b.
  auto window = OpenLoaded(game, messages, {"b", "B", "a", "A"}, {"text b", "text B", "text a", "text A"});
  ClickRow(*window, 0);
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  QTest::keyClick(memo, Qt::Key_End);
  // Leaves an unapplied edit in the text box, which the sort must neither apply nor throw away.
  QTest::keyClicks(memo, "!");
  const QAbstractItemModel* rows = Find<QListView>(*window, "lstKeys")->model();
  // The spies have to be connected before the click, as they record only signals sent after they
  // were made.
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
  Find<QPushButton>(*window, "cmdSort")->click();

  // Rows change in place, all at once: no reset that would drop the selection.
  QCOMPARE(reset.count(), 0);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed[0][0].value<QModelIndex>().row(), 0);
  QCOMPARE(changed[0][1].value<QModelIndex>().row(), 3);
  QCOMPARE(Rows(*window), (QStringList{"A", "B", "a", "b"}));
  // Row 0 now shows "A", yet the text box and the quick box still belong to "b", the entry that
  // was opened before the sort.
  QCOMPARE(SelectedRow(*window), 0);
  QCOMPARE(memo->toPlainText(), QStringLiteral("text b!"));
  QCOMPARE(Find<QLineEdit>(*window, "txtQuick")->text(), QStringLiteral("b"));
  QVERIFY(Find<QPushButton>(*window, "cmdApply")->isEnabled());
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  // The row now stands for another entry.
  ClickRow(*window, 3);
  // "b" has moved to row 3. Its text comes back without the "!", because the unapplied edit was
  // dropped on changing rows.
  QCOMPARE(memo->toPlainText(), QStringLiteral("text b"));
}

void TestSearching::quickBoxJumpsAndNarrowsDownward() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"MENU", "S", "spx", "SPLASH", "SPEED"},
                           {"menu", "s", "spx text", "splash text", "speed text"});
  auto* quick = Find<QLineEdit>(*window, "txtQuick");
  auto* memo = Find<QPlainTextEdit>(*window, "memText");

  quick->setFocus();
  QTest::keyClicks(quick, "SP");
  // Row 2, "spx", is the first key starting with "SP" when case is ignored. The box keeps what was
  // typed and is not filled with the found key, which would disturb further typing.
  QCOMPARE(SelectedRow(*window), 2);
  QCOMPARE(memo->toPlainText(), QStringLiteral("spx text"));
  QCOMPARE(quick->text(), QStringLiteral("SP"));

  QTest::keyClicks(quick, "E");
  // "SPE" rules out "spx" and "SPLASH", so the selection moves further down to "SPEED".
  QCOMPARE(SelectedRow(*window), 4);
  QCOMPARE(quick->text(), QStringLiteral("SPE"));

  // Deleting finds nothing above the current row.
  QTest::keyClick(quick, Qt::Key_Backspace);
  QTest::keyClick(quick, Qt::Key_Backspace);
  QCOMPARE(SelectedRow(*window), 4);
  QTest::keyClick(quick, Qt::Key_Backspace);
  QTest::keyClicks(quick, "M");
  // "MENU" in row 0 does match "M", but it lies above the selection, so nothing moves.
  QCOMPARE(SelectedRow(*window), 4);
  QCOMPARE(memo->toPlainText(), QStringLiteral("speed text"));
  // Jumping loads texts into the box without counting as an edit.
  QVERIFY(!Find<QPushButton>(*window, "cmdApply")->isEnabled());
}

void TestSearching::goSearchesBelowTheSelection_data() {
  QTest::addColumn<int>("startRow");  // -1: none selected
  QTest::addColumn<QString>("term");
  QTest::addColumn<bool>("ignoreCase");
  QTest::addColumn<QList<int>>("hits");  // rows found by pressing "Go!" again and again until not found

  // With nothing selected the search starts at row 1, so a term found only in row 0 is reported as
  // missing.
  QTest::newRow("only in row 0, none selected") << -1 << "Garage" << true << QList<int>{};
  QTest::newRow("again and again") << -1 << "haus" << true << QList<int>{2, 4};
  QTest::newRow("case matters") << -1 << "haus" << false << QList<int>{4};
  // Row 2 contains "HAUS" itself, but the search begins in the row below it.
  QTest::newRow("from a selected row") << 2 << "HAUS" << false << QList<int>{};
  QTest::newRow("empty term") << -1 << "" << true << QList<int>{};
  // Ignoring case applies to "T" and "R" here but not to "Ü", so "TÜR" does not match "Tür".
  QTest::newRow("umlauts are not folded") << -1 << "TÜR" << true << QList<int>{};
}

void TestSearching::goSearchesBelowTheSelection() {
  QFETCH(int, startRow);
  QFETCH(QString, term);
  QFETCH(bool, ignoreCase);
  QFETCH(QList<int>, hits);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"K0", "K1", "K2", "K3", "K4"},
                           {"Garage", "Strasse", "Das HAUS", "T\xFCr", "Baumhaus"});
  if (startRow >= 0) ClickRow(*window, startRow);
  Find<QLineEdit>(*window, "txtSearch")->setText(term);
  // A checked box means that case is ignored, not that it matters.
  Find<QCheckBox>(*window, "chkCase")->setChecked(ignoreCase);
  auto* go = Find<QPushButton>(*window, "cmdSearch");

  for (const int hit : hits) {
    go->click();
    QCOMPARE(SelectedRow(*window), hit);
    QCOMPARE(Find<QPlainTextEdit>(*window, "memText")->toPlainText(),
             QString::fromStdString(std::vector<std::string>{"Garage", "Strasse", "Das HAUS", "Tür", "Baumhaus"}[hit]));
    QCOMPARE(Find<QLineEdit>(*window, "txtQuick")->text(), QStringLiteral("K%1").arg(hit));
  }
  QVERIFY(messages.Shown.empty());
  // One more click after the last hit must miss. For "haus" with case ignored the clicks give rows
  // 2 and 4, then the box, with row 4 still selected.
  const int before = SelectedRow(*window);
  go->click();
  QCOMPARE(messages.Shown.size(), 1u);
  const TMessage& shown = messages.Shown[0].Message;
  const std::string expected = "Der Begriff \"" + Bytes(term) +
                               "\" wurde nicht gefunden.\r\rHinweis: Die Suche beginnt immer vom gew\xE4hlten "
                               "Eintrag aus abw\xE4rts.";
  QCOMPARE(Bytes(shown.Text), expected);
  QCOMPARE(shown.Title, QStringLiteral("Suche"));
  QCOMPARE(shown.Icon, QMessageBox::Information);
  QCOMPARE(shown.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(messages.Shown[0].OwnedByWindow);
  // A miss leaves the selection alone, except that with none selected it ends up on row 0.
  QCOMPARE(SelectedRow(*window), before < 0 ? 0 : before);
}

void TestSearching::enterInTheSearchBoxPressesGo() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"K0", "K1", "K2"}, {"eins", "zwei", "drei"});
  auto* search = Find<QLineEdit>(*window, "txtSearch");
  auto* go = Find<QPushButton>(*window, "cmdSearch");
  window->activateWindow();
  QVERIFY(!go->isDefault());
  search->setFocus();
  QVERIFY(go->isDefault());
  // Focus selects the preset word, so the typing below replaces it instead of adding to it.
  QCOMPARE(search->selectedText(), QStringLiteral("Suchbegriff"));
  QTest::keyClicks(search, "drei");
  QTest::keyClick(search, Qt::Key_Return);
  QCOMPARE(SelectedRow(*window), 2);
  QVERIFY(messages.Shown.empty());

  Find<QLineEdit>(*window, "txtQuick")->setFocus();
  QVERIFY(!go->isDefault());
  // Row 2 is the last one, so another search for "drei" would raise the not-found box. Its absence
  // shows that Enter did not press "Go!" from here.
  QTest::keyClick(Find<QLineEdit>(*window, "txtQuick"), Qt::Key_Return);
  QVERIFY(messages.Shown.empty());
}

// Without a window manager, on focus-follows-mouse desktops and after a
// message box closed, the box gets the focus with the activation reason.
void TestSearching::enterSearchesHoweverTheBoxGotTheFocus_data() {
  QTest::addColumn<int>("reason");
  QTest::newRow("window activated") << int(Qt::ActiveWindowFocusReason);
  QTest::newRow("popup closed") << int(Qt::PopupFocusReason);
  QTest::newRow("other") << int(Qt::OtherFocusReason);
  QTest::newRow("mouse") << int(Qt::MouseFocusReason);
}

void TestSearching::enterSearchesHoweverTheBoxGotTheFocus() {
  QFETCH(int, reason);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"K0", "K1", "K2"}, {"eins", "zwei", "drei"});
  auto* search = Find<QLineEdit>(*window, "txtSearch");
  auto* go = Find<QPushButton>(*window, "cmdSearch");
  search->setText(QStringLiteral("drei"));
  window->activateWindow();
  // A widget gets the keyboard focus only in an active window, so the test waits before setting
  // it.
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  search->setFocus(static_cast<Qt::FocusReason>(reason));
  QVERIFY(search->hasFocus());
  QVERIFY(go->isDefault());
  QTest::keyClick(search, Qt::Key_Return);
  QCOMPARE(SelectedRow(*window), 2);
  QVERIFY(messages.Shown.empty());

  // The window loses the focus to a box and gets it back: Enter still searches.
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(search, &out);
  QVERIFY(!go->isDefault());
  QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(search, &in);
  QVERIFY(go->isDefault());
  QTest::keyClick(search, Qt::Key_Return);
  // Row 2 is already selected and nothing lies below it, so the not-found box is the proof that
  // Enter started a search.
  QCOMPARE(messages.Shown.size(), 1u);
  QCOMPARE(messages.Shown[0].Message.Title, QStringLiteral("Suche"));
}

QTEST_MAIN(TestSearching)
#include "test_searching.moc"
