// Opening, showing, changing, applying and closing a language in the window.

#include "tests/window/fixture.h"

#include "text/table.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>

#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace vorlix;
using namespace vorlix::test;

// Drives the window through its controls on small game folders and checks what reaches the table,
// the list, the memo and the messages. The usual path is to load a language, click a key's row so
// that the memo shows its text, edit, apply, and compare the stored bytes. Tests that need a
// window make their own folder, messages and window, so nothing carries over between them. Within
// a test the order counts: reading needs an unloaded window, and a failed read leaves it unloaded
// so that it can be tried again.
class TestEditing : public QObject {
  Q_OBJECT

private slots:
  void openingFillsTheKeysAndSelectsNothing();
  void clickShowsTextAndKeyAndAnotherRowDropsTheEdit();
  void keyboardRunsTheClickButTheProgramDoesNot();
  void applyStoresTheMemoAsWindows1252WithCrLf();
  void applyWithoutSelectedRowChangesNothing();
  void applyRefusesCharactersOutsideTheCodePage();
  void unloadThenOpenShowsOnlyTheNewLanguage();
  void failedLoadStaysNotLoadedAndRetryDoesNotDuplicate_data();
  void failedLoadStaysNotLoadedAndRetryDoesNotDuplicate();
  void errorReportAddsAFullStopByTheByteRule_data();
  void errorReportAddsAFullStopByTheByteRule();
  void tooLargeAndOutOfMemoryAreReportedInGerman_data();
  void tooLargeAndOutOfMemoryAreReportedInGerman();
  void fullTableArrivesInOneReset();
  void keysFileCutShortShowsOnlyTheKeysRead();
  void applyKeepsEveryByteAsLoaded();
  void editChangesOnlyWhatWasTyped_data();
  void editChangesOnlyWhatWasTyped();
  void userCannotUnselectTheRow_data();
  void userCannotUnselectTheRow();
  void clickBelowTheLastRowSelectsIt_data();
  void clickBelowTheLastRowSelectsIt();
  void undoAndPasteKeepTheBytes_data();
  void undoAndPasteKeepTheBytes();
  void applyAfterSortingWritesTheEntryShown();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void longKeysAreCutAtTheEdge_data();
  void longKeysAreCutAtTheEdge();
};

// The stored bytes of a slot, for comparisons that print them.
static QByteArray TextOf(const TfrmMain& window, int slot) {
  // Pointer and length are passed on, so no byte inside the text can end it early. The array holds
  // its own copy and stays valid when the table changes.
  const std::string_view text = window.Table().Texts[slot].Text;
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Chooses by the code shown, not by position. For a code not in the box findText gives -1, which
// leaves no language chosen.
static void ChooseLanguage(TfrmMain& window, const QString& code) {
  auto* lang = Find<QComboBox>(window, "cmbLang");
  lang->setCurrentIndex(lang->findText(code));
}

void TestEditing::openingFillsTheKeysAndSelectsNothing() {
  TGameDir game;
  game.Keys({"K_ONE", "K_TWO", "K_THREE"});
  game.Language("ENG", {"one", "two", "three"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  QTest::mouseClick(Find<QPushButton>(*window, "cmdRead"), Qt::LeftButton);

  QVERIFY(messages.Shown.empty());
  // The rows keep the order of the keys file; sorting is a command of its own.
  QCOMPARE(Rows(*window), (QStringList{"K_ONE", "K_TWO", "K_THREE"}));
  QCOMPARE(SelectedRow(*window), -1);
  QVERIFY(Find<QPlainTextEdit>(*window, "memText")->toPlainText().isEmpty());
  QVERIFY(!Find<QPushButton>(*window, "cmdApply")->isEnabled());
  QVERIFY(!Find<QPushButton>(*window, "cmdRead")->isEnabled());
  QVERIFY(Find<QPushButton>(*window, "cmdUnload")->isEnabled());
  auto* list = Find<QListView>(*window, "lstKeys");
  QVERIFY(list->isEnabled());
  QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
  // Whole rows only: the visible part holds a whole number of them.
  QCOMPARE(list->viewport()->height() % 13, 0);
  // Rows follow each other without a gap from the top edge: row 2 starts at pixel 26.
  for (int row = 0; row < 3; ++row) {
    const QRect shown = list->visualRect(list->model()->index(row, 0));
    QCOMPARE(shown.height(), 13);
    QCOMPARE(shown.top(), 13 * row);
  }
}

// An edit that was not applied is dropped when another row is clicked: no question, no message,
// and the table keeps the loaded bytes.
void TestEditing::clickShowsTextAndKeyAndAnotherRowDropsTheEdit() {
  TGameDir game;
  TFakeMessages messages;
  // Keys go through the code page as texts do: 0xC4 in the key shows as Ä. The second text is
  // split before "e", a hex digit that would lengthen the escape \xDF.
  auto window = OpenLoaded(game, messages, {"K_A", "K_\xC4"}, {"Erste Zeile\r\nzweite Zeile", "Gr\xFC\xDF" "e 5 \x80"}, "GER");
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  auto* quick = Find<QLineEdit>(*window, "txtQuick");
  auto* apply = Find<QPushButton>(*window, "cmdApply");

  ClickRow(*window, 1);
  QCOMPARE(memo->toPlainText(), QStringLiteral("Grüße 5 €"));
  QCOMPARE(quick->text(), QStringLiteral("K_Ä"));
  QVERIFY(!apply->isEnabled());

  ClickRow(*window, 0);
  // The CR LF of the table is a single line feed in the memo's plain text, so memo positions and
  // byte positions differ from here on.
  QCOMPARE(memo->toPlainText(), QStringLiteral("Erste Zeile\nzweite Zeile"));
  QTest::keyClicks(memo, "x");
  QVERIFY(apply->isEnabled());

  ClickRow(*window, 1);
  QCOMPARE(memo->toPlainText(), QStringLiteral("Grüße 5 €"));
  QVERIFY(!apply->isEnabled());
  // The typed x lived in the memo alone; the slot still has its CR LF and no x.
  QCOMPARE(window->Table().Texts[0].Text, std::string("Erste Zeile\r\nzweite Zeile"));
}

// An arrow key must do what a click does: select the row and fill both the memo and the quick
// field. Giving the list the focus from code must do neither.
void TestEditing::keyboardRunsTheClickButTheProgramDoesNot() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A", "B", "C"}, {"a", "b", "c"});
  auto* list = Find<QListView>(*window, "lstKeys");
  auto* memo = Find<QPlainTextEdit>(*window, "memText");

  ClickRow(*window, 0);
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(SelectedRow(*window), 1);
  QCOMPARE(memo->toPlainText(), QStringLiteral("b"));
  QCOMPARE(Find<QLineEdit>(*window, "txtQuick")->text(), QStringLiteral("B"));

  // Focus alone gives the list a current row but selects nothing.
  Find<QPushButton>(*window, "cmdUnload")->click();
  // Reading again gives a list with nothing selected, so a selection found below could come only
  // from the focus.
  Find<QPushButton>(*window, "cmdRead")->click();
  list->setFocus();
  QCOMPARE(SelectedRow(*window), -1);
  QVERIFY(memo->toPlainText().isEmpty());
}

void TestEditing::applyStoresTheMemoAsWindows1252WithCrLf() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A", "B"}, {"old", "keep"});
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  ClickRow(*window, 0);
  // With the whole text selected, the first typed letter replaces "old"; without this the new text
  // would be added to it.
  memo->selectAll();
  Type(memo, QStringLiteral("Straße"));
  QTest::keyClick(memo, Qt::Key_Return);
  Type(memo, QStringLiteral("5 €"));
  Find<QPushButton>(*window, "cmdApply")->click();

  // Each character becomes one byte, ß as 0xDF and € as 0x80, and the Return key becomes the two
  // bytes CR LF.
  QCOMPARE(window->Table().Texts[0].Text, std::string("Stra\xDF" "e\r\n5 \x80"));
  QCOMPARE(window->Table().Texts[1].Text, std::string("keep"));
  QVERIFY(!Find<QPushButton>(*window, "cmdApply")->isEnabled());
  QVERIFY(messages.Shown.empty());
}

// Typing enables the button even with no row selected, but there is no entry to write to. The
// button stays enabled afterwards because the typed text was not stored.
void TestEditing::applyWithoutSelectedRowChangesNothing() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A"}, {"a"});
  QTest::keyClicks(Find<QPlainTextEdit>(*window, "memText"), "typed");
  auto* apply = Find<QPushButton>(*window, "cmdApply");
  QVERIFY(apply->isEnabled());
  apply->click();
  QCOMPARE(window->Table().Texts[0].Text, std::string("a"));
  QVERIFY(apply->isEnabled());
}

// A text with a character the code page lacks is refused as a whole. The slot keeps its old text
// and the button stays enabled, so the user can correct the memo and apply again.
void TestEditing::applyRefusesCharactersOutsideTheCodePage() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A"}, {"a"});
  ClickRow(*window, 0);
  Type(Find<QPlainTextEdit>(*window, "memText"), QStringLiteral("Ω"));
  Find<QPushButton>(*window, "cmdApply")->click();

  QCOMPARE(window->Table().Texts[0].Text, std::string("a"));
  QVERIFY(Find<QPushButton>(*window, "cmdApply")->isEnabled());
  QCOMPARE(messages.Shown.size(), 1u);
  const TMessage& shown = messages.Shown[0].Message;
  QCOMPARE(shown.Title, QStringLiteral("Vorlix"));
  QCOMPARE(shown.Icon, QMessageBox::Critical);
  // The message names the character by its code point: Ω is U+03A9.
  QVERIFY2(shown.Text.contains(QStringLiteral("U+03A9")), qPrintable(shown.Text));
  QVERIFY(shown.Text.contains(QStringLiteral("nicht übernommen")));
}

void TestEditing::unloadThenOpenShowsOnlyTheNewLanguage() {
  TGameDir game;
  game.Keys({"A", "B"});
  game.Language("ENG", {"a-eng", "b-eng"});
  game.Language("GER", {"a-ger", "b-ger"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  Find<QPushButton>(*window, "cmdRead")->click();
  ClickRow(*window, 1);
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  QTest::keyClicks(memo, "x");

  Find<QPushButton>(*window, "cmdUnload")->click();
  QVERIFY(Rows(*window).isEmpty());
  QVERIFY(memo->toPlainText().isEmpty());
  QVERIFY(Find<QLineEdit>(*window, "txtQuick")->text().isEmpty());
  QVERIFY(Find<QPushButton>(*window, "cmdApply")->isEnabled());  // emptying is no edit
  // Unloading resets the count. The count decides what is loaded, since a slot beyond it can still
  // hold an old text.
  QCOMPARE(window->Table().TextCount, 0);
  QVERIFY(Find<QComboBox>(*window, "cmbLang")->isEnabled());

  ChooseLanguage(*window, "GER");
  Find<QPushButton>(*window, "cmdRead")->click();
  // Two rows, not four: the second read replaces the keys of the first instead of adding to them.
  QCOMPARE(Rows(*window), (QStringList{"A", "B"}));
  ClickRow(*window, 1);
  QCOMPARE(memo->toPlainText(), QStringLiteral("b-ger"));
}

// Each row gives the code offered in the language box, the message expected and whether the game
// folder exists. An empty code stands for a box without entries.
void TestEditing::failedLoadStaysNotLoadedAndRetryDoesNotDuplicate_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("error");
  QTest::addColumn<bool>("withTextFolder");
  QTest::newRow("language file missing") << "ENG" << "Datei nicht gefunden." << true;
  QTest::newRow("no language at all") << "" << "Datei nicht gefunden." << true;
  QTest::newRow("language file cut short") << "CUT" << "Versuch hinter dem Dateiende zu lesen." << true;
  // Here the game folder itself does not exist, so not even the keys can be read and the list
  // stays empty.
  QTest::newRow("no Text folder") << "ENG" << "Ungültiger Dateiname." << false;
}

void TestEditing::failedLoadStaysNotLoadedAndRetryDoesNotDuplicate() {
  QFETCH(QString, code);
  QFETCH(QString, error);
  QFETCH(bool, withTextFolder);
  TGameDir game;
  game.Keys({"A", "B"});
  if (code == "CUT") {
    game.Language("CUT", {"a", "b"});
    // The bytes must be in memory before the next line, because opening the stream with trunc
    // empties the file. Dropping the last byte makes the read run past the end.
    std::string bytes = ReadFileBytes(game.TextFile("text.CUT"));
    std::ofstream(game.TextFile("text.CUT"), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
  }
  TFakeMessages messages;
  TStartup startup;
  startup.GivenDir = withTextFolder ? game.Dir() : game.Dir() + "/nowhere";
  startup.Messages = &messages;
  auto window = Open(std::move(startup));
  auto* lang = Find<QComboBox>(*window, "cmbLang");
  // The box is refilled by hand, so that the choice does not depend on the languages the window
  // found. That allows a code without a file, or no entry at all.
  lang->clear();
  if (!code.isEmpty()) lang->addItem(code, code.toLatin1());

  // The second try starts from what the first one left behind. Keys that were kept and added to
  // would show as A, B, A, B.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    QTest::mouseClick(Find<QPushButton>(*window, "cmdRead"), Qt::LeftButton);
    QCOMPARE(messages.Shown.size(), std::size_t(attempt));
    const TMessage& shown = messages.Shown.back().Message;
    QCOMPARE(shown.Text, error);
    QCOMPARE(shown.Title, QStringLiteral("Vorlix"));
    QCOMPARE(shown.Icon, QMessageBox::Critical);
    QCOMPARE(shown.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(messages.Shown.back().OwnedByWindow);  // no task-bar button of its own
    QVERIFY(Find<QPushButton>(*window, "cmdRead")->isEnabled());
    QVERIFY(!Find<QListView>(*window, "lstKeys")->isEnabled());
    QVERIFY(!Find<QPushButton>(*window, "cmdSave")->isEnabled());
    // The keys are read before the language file, so they are visible although the load failed.
    // The list is disabled all the same, because no texts belong to them.
    QCOMPARE(Rows(*window), withTextFolder ? QStringList({"A", "B"}) : QStringList());
    // The wait cursor has to be taken back on the failing path too; an override left behind would
    // stay for the whole application.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }
}

// The rows fit a comparison of the last byte with the full stop, 0x2E. The exclamation mark
// (0x21), the quote (0x27) and the full stop itself get nothing added, while letters, digits and
// the last UTF-8 byte of ä lie above it and get one.
void TestEditing::errorReportAddsAFullStopByTheByteRule_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter") << "Datei nicht gefunden" << "Datei nicht gefunden.";
  QTest::newRow("digit") << "E/A-Fehler 5" << "E/A-Fehler 5.";
  QTest::newRow("umlaut") << "Fehler in Schlüssel ä" << "Fehler in Schlüssel ä.";
  QTest::newRow("exclamation") << "Nicht übernommen!" << "Nicht übernommen!";
  QTest::newRow("full stop") << "Schon zu Ende." << "Schon zu Ende.";
  QTest::newRow("quote") << "für 'Install Dir'" << "für 'Install Dir'";
  // The slash is 0x2F, the first byte above the full stop, and so marks the edge of the rule.
  QTest::newRow("slash") << "a/" << "a/.";
  QTest::newRow("empty") << "" << "";
}

void TestEditing::errorReportAddsAFullStopByTheByteRule() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QCOMPARE(ErrorReportText(std::runtime_error(text.toStdString())), shown);
}

void TestEditing::tooLargeAndOutOfMemoryAreReportedInGerman_data() {
  QTest::addColumn<qint64>("size");
  QTest::addColumn<bool>("limitMemory");
  QTest::addColumn<QString>("error");
  // 3 << 30 is 3 GiB, above the 2 GiB that signed 32-bit offsets can reach, so the size alone is
  // reason to refuse.
  QTest::newRow("beyond the offsets") << (qint64{3} << 30) << false
                                      << "Die Datei ist größer als 2 GiB, mehr als die 32-Bit-Positionen einer "
                                         "Textdatei des Spiels fassen; sie wird nicht gelesen.";
  // 3 << 29 is 1.5 GiB, below the 2 GiB limit. The file therefore passes the size check and fails
  // only when memory is asked for.
  QTest::newRow("out of memory") << (qint64{3} << 29) << true
                                 << "Nicht genug Arbeitsspeicher; der Befehl wurde abgebrochen.";
}

// The language file is sparse: it takes no room on the disk. With the memory
// limited to what the program has plus 256 MiB, reading 1.5 GiB must fail.
void TestEditing::tooLargeAndOutOfMemoryAreReportedInGerman() {
  QFETCH(qint64, size);
  QFETCH(bool, limitMemory);
  QFETCH(QString, error);
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
  // QSKIP leaves out this data row only; the row for the offsets still runs on every platform.
  if (limitMemory) QSKIP("the memory limit needs a POSIX system without AddressSanitizer");
#endif
  TGameDir game;
  game.Keys({"A", "B"});
  game.Language("ENG", {"a", "b"});
  // The file is first written as a valid one and then stretched to the wanted size.
  std::filesystem::resize_file(game.TextFile("text.ENG"), static_cast<std::uintmax_t>(size));
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  ChooseLanguage(*window, QStringLiteral("ENG"));
#ifndef _WIN32
  struct rlimit before {};
  // Read even when no limit is wanted, so that the restoring call below can run in either case and
  // then changes nothing.
  getrlimit(RLIMIT_AS, &before);
  if (limitMemory) {
    long pages = 0;
    // The first number in statm is the size of the address space in pages, the same quantity that
    // RLIMIT_AS limits.
    std::ifstream("/proc/self/statm") >> pages;
    struct rlimit limited = before;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without special rights.
    limited.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    QCOMPARE(setrlimit(RLIMIT_AS, &limited), 0);
  }
#endif
  QTest::mouseClick(Find<QPushButton>(*window, "cmdRead"), Qt::LeftButton);
#ifndef _WIN32
  // The limit is lifted before the checks: a failing QCOMPARE returns at once and would leave it
  // in force for the tests that follow.
  setrlimit(RLIMIT_AS, &before);
#endif
  QCOMPARE(messages.Shown.size(), std::size_t(1));
  QCOMPARE(messages.Shown.back().Message.Text, error);
  QCOMPARE(messages.Shown.back().Message.Title, QStringLiteral("Vorlix"));
  QVERIFY(!Find<QPushButton>(*window, "cmdSave")->isEnabled());
}

void TestEditing::fullTableArrivesInOneReset() {
  std::vector<std::string> keys, texts;
  // Fills the table to its last slot: with MaxTexts at 4096 the keys run from KEY_0 to KEY_4095.
  for (int i = 0; i < MaxTexts; ++i) {
    keys.push_back("KEY_" + std::to_string(i));
    texts.push_back("Text " + std::to_string(i));
  }
  TGameDir game;
  game.Keys(keys);
  game.Language("ENG", texts);
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  const QAbstractItemModel* rows = Find<QListView>(*window, "lstKeys")->model();
  // The spies are attached once the window is open, so they count the signals of this read and
  // none from opening.
  QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
  Find<QPushButton>(*window, "cmdRead")->click();
  QVERIFY(messages.Shown.empty());
  QCOMPARE(RowCount(*window), MaxTexts);
  // One step for all keys: a single reset, no row by row insertion.
  QCOMPARE(reset.count(), 1);
  QCOMPARE(inserted.count(), 0);
  QCOMPARE(RowText(*window, 0), QStringLiteral("KEY_0"));
  QCOMPARE(RowText(*window, MaxTexts - 1), QStringLiteral("KEY_4095"));
  // At the last slot, row, key and text must still belong together.
  ClickRow(*window, MaxTexts - 1);
  QCOMPARE(Find<QPlainTextEdit>(*window, "memText")->toPlainText(), QStringLiteral("Text 4095"));
}

// A keys file that ends inside its last key shows the complete keys before it. The first load is
// there to leave old keys in the slots, which must not come to light again.
void TestEditing::keysFileCutShortShowsOnlyTheKeysRead() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"P", "Q", "R"}, {"p", "q", "r"});
  Find<QPushButton>(*window, "cmdUnload")->click();

  // The third key loses its zero byte; its slot still holds "R" from before.
  game.Keys({"A", "B", "C"});
  const std::string bytes = ReadFileBytes(game.TextFile("text.dbg"));
  std::ofstream(game.TextFile("text.dbg"), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Find<QPushButton>(*window, "cmdRead")->click();
    QCOMPARE(messages.Shown.size(), std::size_t(attempt));
    QCOMPARE(messages.Shown.back().Message.Text, QStringLiteral("Versuch hinter dem Dateiende zu lesen."));
    // The third key never became complete, so neither "C" nor the older "R" counts as a row, on
    // the second try as on the first.
    QCOMPARE(Rows(*window), (QStringList{"A", "B"}));
    QVERIFY(!Find<QListView>(*window, "lstKeys")->isEnabled());
  }
}

// Every byte but the zero, between two letters: shown and applied as it is,
// then with one letter typed at the end, it is stored as it was loaded.
void TestEditing::applyKeepsEveryByteAsLoaded() {
  std::vector<std::string> keys, texts;
  std::string all;
  // Starts at 1, as zero is the byte that ends a string in the files.
  for (int b = 1; b < 256; ++b) {
    keys.push_back("K" + std::to_string(b));
    // The letters on both sides give each byte neighbours: for 13 the text is x, CR, y, a lone CR
    // inside a line. The first operand must be a std::string, or the sum would be pointer
    // arithmetic.
    texts.push_back(std::string("x") + static_cast<char>(b) + "y");
    all += static_cast<char>(b);
  }
  keys.push_back("ALL");
  texts.push_back(all);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, keys, texts);
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  auto* apply = Find<QPushButton>(*window, "cmdApply");
  for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
    ClickRow(*window, row);
    // Called directly because the button is disabled while nothing was edited, and a click on a
    // disabled button does nothing.
    window->cmdApplyClick();
    QCOMPARE(TextOf(*window, row), QByteArray::fromStdString(texts[row]));
    memo->moveCursor(QTextCursor::End);
    Type(memo, QStringLiteral("z"));
    // The typed letter has enabled the button, so this time the real click is used.
    apply->click();
    QCOMPARE(TextOf(*window, row), QByteArray::fromStdString(texts[row] + "z"));
  }
  QVERIFY(messages.Shown.empty());
}

// Breaks already in a text keep their bytes; a typed one is CR LF; a deleted
// one goes alone. `position` is where the cursor stands in the memo before
// `typed` is typed (a line feed stands for Enter, a backspace for Backspace).
void TestEditing::editChangesOnlyWhatWasTyped_data() {
  QTest::addColumn<QByteArray>("loaded");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("stored");
  // Holds a lone LF, a lone CR, CR LF, and LF CR, which counts as two breaks, not one.
  const QByteArray mixed("one\ntwo\rthree\r\nfour\n\rfive\r");
  QTest::newRow("mixed breaks, nothing typed") << mixed << 0 << QString() << mixed;
  // A position of -1 stands for the end of the text.
  QTest::newRow("mixed breaks, a letter at the end") << mixed << -1 << "!" << mixed + "!";
  QTest::newRow("mixed breaks, a word at the start") << mixed << 0 << "Nr. " << "Nr. " + mixed;
  // The new break is the two bytes CR LF and goes before the old LF, which stays a single byte: a,
  // CR LF, LF, b.
  QTest::newRow("Enter before a lone LF") << QByteArray("a\nb") << 1 << "\n" << QByteArray("a\r\n\nb");
  QTest::newRow("Enter after a lone LF") << QByteArray("a\nb") << 2 << "\n" << QByteArray("a\n\r\nb");
  // Position 2 lies between the two loaded breaks. The new CR LF goes there and must not merge
  // with the LF before it or the CR after it.
  QTest::newRow("Enter between a lone LF and a lone CR") << QByteArray("a\n\rb") << 2 << "\n"
                                                         << QByteArray("a\n\r\n\rb");
  // In the memo each break takes one position, so a, break, b, break puts c at 4. Backspace there
  // removes the LF; the CR before it and the CR LF after it keep their bytes.
  QTest::newRow("Backspace removes one break of three") << QByteArray("a\rb\nc\r\nd") << 4 << "\b"
                                                        << QByteArray("a\rbc\r\nd");
  // Qt's toPlainText turns a no-break space into an ordinary one. Text taken from there would
  // store 0x20 where 0xA0 was loaded.
  QTest::newRow("no-break spaces before : and !") << QByteArray("Prix\xA0: 5\xA0\x80\xA0!") << -1 << "?"
                                                  << QByteArray("Prix\xA0: 5\xA0\x80\xA0!?");
  QTest::newRow("a no-break space typed") << QByteArray("a:") << 1 << QString(QChar(0xA0))
                                          << QByteArray("a\xA0:");
}

void TestEditing::editChangesOnlyWhatWasTyped() {
  QFETCH(QByteArray, loaded);
  QFETCH(int, position);
  QFETCH(QString, typed);
  QFETCH(QByteArray, stored);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A", "B"}, {"other", loaded.toStdString()}, "FRA");
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  ClickRow(*window, 1);
  QTextCursor cursor = memo->textCursor();
  if (position < 0)
    cursor.movePosition(QTextCursor::End);
  else
    cursor.setPosition(position);
  memo->setTextCursor(cursor);
  for (const QChar c : typed) {
    // Enter and Backspace are sent as keys, since they must run the memo's own editing; other
    // characters are typed as text.
    if (c == u'\n')
      QTest::keyClick(memo, Qt::Key_Return);
    else if (c == u'\b')
      QTest::keyClick(memo, Qt::Key_Backspace);
    else
      Type(memo, QString(c));
  }
  // Called directly, because in the row that types nothing the button is disabled.
  window->cmdApplyClick();
  QCOMPARE(TextOf(*window, 1), stored);
  QVERIFY(messages.Shown.empty());
}

// Once a row is selected only the program clears the selection: a Ctrl+click
// on it, a click below the last row and Ctrl+Space leave it, and with it the
// pending edit and "Übernehmen".
void TestEditing::userCannotUnselectTheRow_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Ctrl+click on the selected row") << "ctrl-click";
  QTest::newRow("Ctrl+Space") << "ctrl-space";
}

void TestEditing::userCannotUnselectTheRow() {
  QFETCH(QString, how);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A", "B", "C"}, {"a", "b", "c"});
  auto* list = Find<QListView>(*window, "lstKeys");
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  auto* apply = Find<QPushButton>(*window, "cmdApply");
  ClickRow(*window, 1);
  memo->moveCursor(QTextCursor::End);
  // This pending edit is what would be lost if the selection were cleared.
  QTest::keyClicks(memo, "!");
  QVERIFY(apply->isEnabled());

  if (how == "ctrl-click") {
    const QRect row = list->visualRect(list->model()->index(1, 0));
    // In Qt's single selection mode a Ctrl+click on the selected row normally unselects it, so the
    // list has to prevent that.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
  } else {
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
  }
  QCOMPARE(SelectedRow(*window), 1);
  QCOMPARE(memo->toPlainText(), QStringLiteral("b!"));
  QVERIFY(apply->isEnabled());
  // Storing into slot 1 shows that the window still knows the row, beyond the list merely drawing
  // it as selected.
  apply->click();
  QCOMPARE(window->Table().Texts[1].Text, std::string("b!"));
  QVERIFY(messages.Shown.empty());
}

// A click below the last row of a short list is a click on the last row, as
// in a Windows list box: it selects that row and shows it, whatever row was
// selected before (none, another, or that one).
void TestEditing::clickBelowTheLastRowSelectsIt_data() {
  QTest::addColumn<int>("before");
  QTest::newRow("none selected") << -1;
  QTest::newRow("another row selected") << 0;
  QTest::newRow("the last row selected") << 2;
}

void TestEditing::clickBelowTheLastRowSelectsIt() {
  QFETCH(int, before);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A", "B", "C"}, {"a", "b", "c"});
  auto* list = Find<QListView>(*window, "lstKeys");
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  if (before >= 0) ClickRow(*window, before);
  if (before == 0) QTest::keyClicks(memo, "!");  // dropped by showing another entry
  const QRect last = list->visualRect(list->model()->index(2, 0));
  // The click needs empty space below the rows. Three rows of 13 pixels end at pixel 38, so the
  // click lands at 58 and the view must reach further down than that.
  QVERIFY(last.bottom() + 20 < list->viewport()->height());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, last.bottom() + 20));
  QCOMPARE(SelectedRow(*window), 2);
  QCOMPARE(memo->toPlainText(), QStringLiteral("c"));
  QCOMPARE(Find<QLineEdit>(*window, "txtQuick")->text(), QStringLiteral("C"));
  // The edit made in row 0 went with its text, so nothing is left to apply.
  QVERIFY(!Find<QPushButton>(*window, "cmdApply")->isEnabled());
}

// The text "L1 CR L2 LF L3 CR LF L4" (memo positions: L2 ends at 5, L3 starts
// at 6). Undo, redo, cut and paste change only what they change: what reads
// as loaded is stored as loaded, a break pasted elsewhere is CR LF.
void TestEditing::undoAndPasteKeepTheBytes_data() {
  QTest::addColumn<QByteArray>("loaded");
  QTest::addColumn<QString>("steps");
  QTest::addColumn<QByteArray>("stored");
  // In the memo L1 is at 0 to 2, L2 at 3 to 5, L3 at 6 to 8 and L4 at 9 to 11, with one position
  // for each break whatever its bytes.
  const QByteArray text("L1\rL2\nL3\r\nL4");
  // Delete at 5 takes the LF after L2. Undo has to bring back that LF, not the CR LF a newly typed
  // break would get.
  QTest::newRow("Delete, undo") << text << "5 del undo" << text;
  QTest::newRow("Backspace, undo") << text << "6 bs undo" << text;
  QTest::newRow("Delete, undo, redo") << text << "5 del undo redo" << QByteArray("L1\rL2L3\r\nL4");
  QTest::newRow("Delete, undo, redo, undo") << text << "5 del undo redo undo" << text;
  QTest::newRow("Enter, undo") << text << "5 enter undo" << text;
  // The x at the start moves everything by one, so the break after L2 is now at 6. Remembered
  // breaks must move along with the text.
  QTest::newRow("a letter, Delete, undo") << text << "0 x 6 del undo" << "x" + text;
  // L3 now starts at 7. The first Backspace joins the lines and the second removes the 2 of L2;
  // two undos restore both.
  QTest::newRow("a letter, Backspace twice, undo twice") << text << "0 x 7 bs bs undo undo" << "x" + text;
  // The range 3-6 is L2 with the break behind it. Pasted where it was cut, it reads as loaded and
  // gets its LF back.
  QTest::newRow("cut a line, paste it back") << text << "3-6 cut paste" << text;
  QTest::newRow("cut a line, paste it back, a letter") << text << "3-6 cut paste 0 x" << "x" + text;
  // At the new place the pasted break no longer matches the loaded text and becomes CR LF, while
  // the CR after L1 stays.
  QTest::newRow("cut a line, paste it first") << text << "3-6 cut 0 paste" << QByteArray("L2\r\nL1\rL3\r\nL4");
  QTest::newRow("cut all, paste it back") << text << "0-11 cut paste" << text;
  QTest::newRow("no-break space cut and pasted back") << QByteArray("a\xA0" "b\nc") << "0-3 cut paste"
                                                      << QByteArray("a\xA0" "b\nc");
  // The first three characters go to the end, position 5. The copy of the no-break space must be
  // stored as 0xA0 as well.
  QTest::newRow("no-break space copied to the end") << QByteArray("a\xA0" "b\nc") << "0-3 copy 5 paste"
                                                     << QByteArray("a\xA0" "b\nca\xA0" "b");
}

void TestEditing::undoAndPasteKeepTheBytes() {
  QFETCH(QByteArray, loaded);
  QFETCH(QString, steps);
  QFETCH(QByteArray, stored);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"A", "B"}, {"other", loaded.toStdString()});
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  ClickRow(*window, 1);
  memo->setFocus();
  // The steps are a small script, run word by word: a range selects, a number places the cursor, a
  // known word presses its key, and other words are typed.
  for (const QString& step : steps.split(QLatin1Char(' '))) {
    QTextCursor cursor = memo->textCursor();
    if (const auto range = step.split(QLatin1Char('-')); range.size() == 2) {
      cursor.setPosition(range[0].toInt());
      // KeepAnchor leaves the anchor at the first number, so "3-6" selects positions 3 to 6.
      cursor.setPosition(range[1].toInt(), QTextCursor::KeepAnchor);
      memo->setTextCursor(cursor);
    } else if (bool number = false; step.toInt(&number), number) {
      // What counts is the success flag of toInt, not its value, so "0" is a position too.
      cursor.setPosition(step.toInt());
      memo->setTextCursor(cursor);
    } else if (step == "del") {
      QTest::keyClick(memo, Qt::Key_Delete);
    } else if (step == "bs") {
      QTest::keyClick(memo, Qt::Key_Backspace);
    } else if (step == "enter") {
      QTest::keyClick(memo, Qt::Key_Return);
    } else if (step == "undo") {
      QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    } else if (step == "redo") {
      memo->redo();  // its key differs between the platforms
    } else if (step == "cut") {
      QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
    } else if (step == "copy") {
      QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    } else if (step == "paste") {
      QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    } else {
      Type(memo, step);
    }
  }
  window->cmdApplyClick();
  QCOMPARE(TextOf(*window, 1), stored);
  QCOMPARE(TextOf(*window, 0), QByteArray("other"));
  QVERIFY(messages.Shown.empty());
}

// Sorting keeps the selected row number and the memo's text; the row then
// stands for another entry. "Übernehmen" writes the memo into the entry its
// text came from, never into the one the row now shows.
void TestEditing::applyAfterSortingWritesTheEntryShown() {
  TGameDir game;
  TFakeMessages messages;
  // The slots start as SPLASH, B_HAUS, MENU. Sorting moves the entries in the table itself, so
  // SPLASH goes from slot 0 to slot 2 and B_HAUS takes slot 0.
  auto window = OpenLoaded(game, messages, {"SPLASH", "B_HAUS", "MENU"}, {"Willkommen", "Haus", "Men\xFC"}, "GER");
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  ClickRow(*window, 0);  // SPLASH
  memo->moveCursor(QTextCursor::End);
  Type(memo, QStringLiteral(" zurück"));
  Find<QPushButton>(*window, "cmdSort")->click();
  QCOMPARE(Rows(*window), (QStringList{"B_HAUS", "MENU", "SPLASH"}));
  QCOMPARE(SelectedRow(*window), 0);
  QCOMPARE(memo->toPlainText(), QStringLiteral("Willkommen zurück"));
  // The edit is still pending after sorting, so it can be applied without typing again.
  QVERIFY(Find<QPushButton>(*window, "cmdApply")->isEnabled());

  Find<QPushButton>(*window, "cmdApply")->click();
  QVERIFY(!Find<QPushButton>(*window, "cmdApply")->isEnabled());
  QCOMPARE(TextOf(*window, 0), QByteArray("Haus"));                  // B_HAUS, the row's entry now
  // Writing by the selected row would have put this text into slot 0 and overwritten "Haus".
  QCOMPARE(TextOf(*window, 2), QByteArray("Willkommen zur\xFC" "ck"));  // SPLASH, where the text came from
  QCOMPARE(TextOf(*window, 1), QByteArray("Men\xFC"));
  QCOMPARE(SelectedRow(*window), 0);

  // Shown anew, the row's entry is the one applied to.
  ClickRow(*window, 1);
  ClickRow(*window, 0);
  QCOMPARE(memo->toPlainText(), QStringLiteral("Haus"));
  // A text newly shown has its cursor at the start, so the typed word comes before "Haus".
  Type(memo, QStringLiteral("Das "));
  Find<QPushButton>(*window, "cmdApply")->click();
  QCOMPARE(TextOf(*window, 0), QByteArray("Das Haus"));
  QCOMPARE(TextOf(*window, 2), QByteArray("Willkommen zur\xFC" "ck"));
}

// Enter presses the button that has the focus, as Space does.
void TestEditing::enterPressesTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::newRow("Übernehmen, Enter") << "cmdApply" << int(Qt::Key_Return);
  QTest::newRow("Übernehmen, keypad Enter") << "cmdApply" << int(Qt::Key_Enter);
  QTest::newRow("sortieren, Enter") << "cmdSort" << int(Qt::Key_Return);
  QTest::newRow("Schließen, Enter") << "cmdUnload" << int(Qt::Key_Return);
}

void TestEditing::enterPressesTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, {"B", "A"}, {"b", "a"});
  ClickRow(*window, 0);
  // The edit is needed for "Übernehmen": without it the button is disabled and could not take the
  // focus.
  QTest::keyClicks(Find<QPlainTextEdit>(*window, "memText"), "x");
  auto* pressed = Find<QPushButton>(*window, button.toLatin1().constData());
  pressed->setFocus();
  QVERIFY(pressed->hasFocus());
  // The keypad's Enter is a key code of its own and comes with the keypad modifier, so both forms
  // are tested.
  QTest::keyClick(pressed, static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  // Each button is known by its own effect: the stored "xb", the sorted rows, or the emptied list.
  if (button == "cmdApply") {
    QCOMPARE(TextOf(*window, 0), QByteArray("xb"));
  } else if (button == "cmdSort") {
    QCOMPARE(Rows(*window), (QStringList{"A", "B"}));
  } else {
    QVERIFY(Rows(*window).isEmpty());
    QVERIFY(Find<QPushButton>(*window, "cmdRead")->isEnabled());
  }
  QVERIFY(messages.Shown.empty());
}

// A key wider than the list is cut at its right edge, as a Windows list box
// cuts it, with no "…" in place of its end; a key with line breaks stays on
// its one row. Row 0 holds the key, row 1 what its row must look like.
void TestEditing::longKeysAreCutAtTheEdge_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("lookalike");
  QTest::addColumn<int>("columns");  // compared from the left; 0 for the whole row
  const QString longKey = QStringLiteral("CAREER_MODE_TOURNAMENT_RESULTS_SCREEN_TITLE_LONG");
  // The empty lookalike is worked out in the test, since the part that fits depends on the font.
  // The 1 only switches on the comparison of a part of the row; its width is measured there.
  QTest::newRow("long key") << longKey << QString() << 1;  // its beginning that just fits
  // The line break takes no room when drawn, so A and B must stand as close together as in "AB".
  QTest::newRow("CR LF") << "A\r\nB" << "AB" << 0;
  QTest::newRow("LF") << "LINE_ONE\nTWO" << "LINE_ONETWO" << 0;
}

void TestEditing::longKeysAreCutAtTheEdge() {
  QFETCH(QString, key);
  QFETCH(QString, lookalike);
  QFETCH(int, columns);
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  // The window is opened first, because its font and list width decide how long the second key may
  // be. The real keys are written afterwards and taken up by the read.
  auto window = OpenOn(game, messages);
  auto* list = Find<QListView>(*window, "lstKeys");
  if (lookalike.isEmpty()) {
    lookalike = key;
    while (list->fontMetrics().horizontalAdvance(lookalike) > list->viewport()->width() - 8) lookalike.chop(1);
  }
  game.Keys({Bytes(key), Bytes(lookalike)});
  game.Language("ENG", {"a", "b"});
  Find<QPushButton>(*window, "cmdRead")->click();
  // Lays the rows out at once, so that the picture and the rectangles below belong to the new
  // keys.
  list->doItemsLayout();
  const QImage drawn = list->viewport()->grab().toImage();
  const QRect first = list->visualRect(list->model()->index(0, 0));
  QRect second = list->visualRect(list->model()->index(1, 0));
  if (columns) {
    // As far as the shorter key reaches: the long one must show the same letters there.
    const int reach = list->fontMetrics().horizontalAdvance(lookalike);
    // Checks that the case means something: the short key must end inside the row and the long one
    // must run past it.
    QVERIFY2(reach < first.width() && list->fontMetrics().horizontalAdvance(key) > first.width(), "key not long enough");
    second.setWidth(reach);
  }
  // Takes the place of row 0 but the size of row 1's part, because images of different sizes would
  // not compare equal.
  const QRect cut(QPoint(first.left(), first.top()), second.size());
  // Reading selects no row, so both are drawn in the same colours and only the letters can differ.
  // A "…" in row 0 would show up here.
  QCOMPARE(drawn.copy(cut), drawn.copy(second));
}

QTEST_MAIN(TestEditing)
#include "test_editing.moc"
