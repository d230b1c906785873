// The spelling of memText: unknown words underlined red and wavy as they are
// typed, suggestions that replace a word as typing would, and without a
// dictionary nothing changes.

#include "tests/window/fixture.h"

#include "spelling/dictionaries.h"
#include "spelling/speller.h"
#include "spelling/words.h"
#include "tests/support/dictionaries.h"
#include "text/table.h"
#include "window/memospelling.h"

#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>

#include <random>

using namespace vorlix;
using namespace vorlix::test;

namespace {

// The window on GER with our small German dictionary, its dictionary there.
struct TSpellingWindow {
  // Members are destroyed from last to first, so the window goes before the message recorder it
  // was given a pointer to and before the two folders it was started on.
  TGameDir Game;
  TScratchDir Dictionaries;
  TFakeMessages Messages;
  std::unique_ptr<TfrmMain> Window;
  QPlainTextEdit* Memo = nullptr;

  explicit TSpellingWindow(const std::vector<std::string>& texts, bool withDictionary = true) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < texts.size(); ++i) keys.push_back("K" + std::to_string(i));
    Game.WriteLanguage("GER", keys, texts);
    if (withDictionary) WriteGermanDictionary(Dictionaries.Path());
    TStartup startup;
    startup.GivenDir = Game.Dir();
    startup.Messages = &Messages;
    startup.DictionaryFolders = std::vector<std::filesystem::path>{Dictionaries.Path()};
    Window = Open(std::move(startup));
    Memo = Find<QPlainTextEdit>(*Window, "memText");
    // The spy has to be connected before the click that starts the loading. Its wait() counts what
    // arrives while its own event loop runs, so LanguageReady must come after click() has
    // returned. The signal is awaited without a dictionary too.
    QSignalSpy ready(&Window->Spelling(), &TMemoSpelling::LanguageReady);
    Find<QPushButton>(*Window, "cmdRead")->click();
    // QVERIFY would merely return from the constructor and let the test go on with a half-built
    // fixture; qFatal ends the program.
    if (!ready.wait(10000)) qFatal("no dictionary in time");
  }

  // The underlined words, and those the memo is given: the ones in its view.
  QStringList Underlined() const {
    QStringList words;
    for (const auto& s : Window->Spelling().Underlined()) words << s.cursor.selectedText();
    return words;
  }
  QStringList Shown() const {
    QStringList words;
    for (const auto& s : Memo->extraSelections()) words << s.cursor.selectedText();
    return words;
  }
};

void MoveTo(QPlainTextEdit* memo, int position) {
  // textCursor() hands out a copy, so the move takes effect with setTextCursor(). setPosition()
  // without KeepAnchor also drops a selection, so keys typed next insert rather than replace.
  QTextCursor c = memo->textCursor();
  c.setPosition(position);
  memo->setTextCursor(c);
}

}  // namespace

class TestSpelling : public QObject {
  Q_OBJECT

private slots:
  void underlinesUnknownWordsAsTheyAreTyped();
  void suggestionsReplaceTheWordAndNothingIsApplied();
  void withoutADictionaryNothingChanges();
  void afterEditsTheUnderlinesAreThoseOfTheWholeText();
};

void TestSpelling::underlinesUnknownWordsAsTheyAreTyped() {
  TSpellingWindow w({"Zurueck Taste", "Taste %s 3 Ende GT2"});
  auto* apply = Find<QPushButton>(*w.Window, "cmdApply");
  ClickRow(*w.Window, 0);
  QCOMPARE(w.Underlined(), QStringList{"Zurueck"});
  QCOMPARE(w.Shown(), QStringList{"Zurueck"});
  const auto format = w.Memo->extraSelections().front().format;
  QCOMPARE(format.underlineStyle(), QTextCharFormat::WaveUnderline);
  QCOMPARE(format.underlineColor(), QColor(Qt::red));
  QVERIFY(!apply->isEnabled());  // underlining is no edit
  MoveTo(w.Memo, static_cast<int>(w.Memo->toPlainText().size()));
  QTest::keyClicks(w.Memo, " Tastr");
  QCOMPARE(w.Underlined(), (QStringList{"Zurueck", "Tastr"}));
  QTest::keyClick(w.Memo, Qt::Key_Backspace);
  QTest::keyClicks(w.Memo, "e");
  QCOMPARE(w.Underlined(), QStringList{"Zurueck"});
  // Typing inside a word checks it again.
  MoveTo(w.Memo, 3);
  // In "Zurueck" the caret at 3 stands before the second "u". Two deletes leave "Zurck", and the
  // typed letter makes it "Zurück".
  QTest::keyClick(w.Memo, Qt::Key_Delete);
  QTest::keyClick(w.Memo, Qt::Key_Delete);
  Type(w.Memo, QString::fromUtf8("\xc3\xbc"));
  QCOMPARE(w.Memo->toPlainText(), QString::fromUtf8("Zurück Taste Taste"));
  QCOMPARE(w.Underlined(), QStringList());
  ClickRow(*w.Window, 1);  // placeholders, numbers and names with digits are no words
  QCOMPARE(w.Underlined(), QStringList());
  QVERIFY(w.Messages.Shown.empty());
  if (const QByteArray shot = qgetenv("VORLIX_SPELLING_SCREENSHOT"); !shot.isEmpty()) {
    ClickRow(*w.Window, 0);
    MoveTo(w.Memo, static_cast<int>(w.Memo->toPlainText().size()));
    QTest::keyClicks(w.Memo, " Rnenen");
    QVERIFY(w.Window->grab().save(QString::fromLocal8Bit(shot)));
  }
}

void TestSpelling::suggestionsReplaceTheWordAndNothingIsApplied() {
  TSpellingWindow w({"Zurueck Taste"});
  ClickRow(*w.Window, 0);
  QMenu menu;
  QAction* const standard = menu.addAction(QStringLiteral("Kopieren"));
  w.Window->Spelling().AddSuggestions(&menu, 9);  // in "Taste": known, nothing added
  QCOMPARE(menu.actions().size(), 1);
  // Position 2 lies in "Zurueck". The menu then holds at least one suggestion, a separator and the
  // old entry, hence three or more.
  w.Window->Spelling().AddSuggestions(&menu, 2);
  const auto actions = menu.actions();
  QVERIFY(actions.size() >= 3);
  QCOMPARE(actions[0]->text(), QString::fromUtf8("Zurück"));
  QVERIFY(actions[actions.size() - 2]->isSeparator());
  QCOMPARE(actions.back(), standard);
  actions[0]->trigger();
  QCOMPARE(w.Memo->toPlainText(), QString::fromUtf8("Zurück Taste"));
  QCOMPARE(w.Underlined(), QStringList());
  QVERIFY(Find<QPushButton>(*w.Window, "cmdApply")->isEnabled());
  QCOMPARE(w.Window->Table().Texts[0].Text, std::string("Zurueck Taste"));  // not before Übernehmen
  // Undo brings the word and its underline back, as for typing.
  w.Memo->undo();
  QCOMPARE(w.Memo->toPlainText(), QStringLiteral("Zurueck Taste"));
  QCOMPARE(w.Underlined(), QStringList{"Zurueck"});
  // A word the dictionary has nothing for says so.
  QMenu other;
  other.addAction(QStringLiteral("Kopieren"));
  MoveTo(w.Memo, 0);
  // The trailing space keeps the typed word apart from "Zurueck", so position 1 lies in a word of
  // its own.
  QTest::keyClicks(w.Memo, "Qqqqqq ");
  w.Window->Spelling().AddSuggestions(&other, 1);
  QCOMPARE(other.actions()[0]->text(), QString::fromUtf8("Keine Vorschläge"));
  QVERIFY(!other.actions()[0]->isEnabled());
}

void TestSpelling::withoutADictionaryNothingChanges() {
  TSpellingWindow w({"Zurueck Taste"}, false);
  // The constructor has already waited for LanguageReady, so this is the settled answer and not a
  // search still under way.
  QVERIFY(!w.Window->Spelling().Ready());
  ClickRow(*w.Window, 0);
  QTest::keyClicks(w.Memo, "Xyzzy ");
  QCOMPARE(w.Underlined(), QStringList());
  QVERIFY(w.Messages.Shown.empty());
  QMenu menu;
  menu.addAction(QStringLiteral("Kopieren"));
  w.Window->Spelling().AddSuggestions(&menu, 1);
  QCOMPARE(menu.actions().size(), 1);
}

// Each keystroke looks only about the change; what stays underlined is what
// a check of the whole text finds, a long text of 64 KB included.
void TestSpelling::afterEditsTheUnderlinesAreThoseOfTheWholeText() {
  // The standard fixes the numbers mt19937 gives for a seed, and they are reduced with % instead
  // of a library distribution, so text and edits repeat from run to run.
  std::mt19937 random(40);
  // Pieces without a space at the end join with what follows, for example "Ende" and "Taste " to
  // "EndeTaste ", so word borders fall in many places.
  const char* pieces[] = {"Taste ", "Tatse ", "Ende", "Edne ", "%s", " ", "\r\n", "12 ", "Spiel-", "Rennen."};
  // Adding stops at 65520 bytes or more. The longest piece has 7, so the text has at most 65519 +
  // 7 = 65526 and stays below 65536.
  std::string text;
  while (text.size() < 64 * 1024 - 16) text += pieces[random() % std::size(pieces)];
  TSpellingWindow w({text});
  ClickRow(*w.Window, 0);
  const TCodePage cp = TCodePage::Windows1252();
  // A second speller on the same dictionary finds the expected words, independently of what the
  // window remembers between edits.
  spelling::TSpeller speller(spelling::FindDictionaryFor("GER", {w.Dictionaries.Path()}));
  const QString typed[] = {"a", " ", "Tatse", "e", "%", "\n", "s", "-", "3"};
  for (int round = 0; round < 60; ++round) {
    // characterCount() includes the final paragraph separator, so one less is the last caret
    // position. With size 10 the caret has 11 places, 0 to 10.
    const int size = static_cast<int>(w.Memo->document()->characterCount()) - 1;
    MoveTo(w.Memo, static_cast<int>(random() % static_cast<unsigned>(size + 1)));
    if (random() % 3 == 0) QTest::keyClick(w.Memo, Qt::Key_Backspace);
    else if (const QString& t = typed[random() % std::size(typed)]; t == "\n") QTest::keyClick(w.Memo, Qt::Key_Return);
    else QTest::keyClicks(w.Memo, t);
  }
  const QString now = w.Memo->toPlainText();
  std::string bytes;
  // One byte per QChar keeps positions in the bytes equal to those in the memo's text, so Start
  // and Length from WordsOf serve for both. A character the code page lacks becomes byte 1 instead
  // of being dropped, which would shift the rest.
  for (const QChar c : now) bytes += c == QChar('\n') ? '\n' : static_cast<char>(cp.FromUnicode(c.unicode()).value_or(1));
  QStringList want;
  for (const auto& word : spelling::WordsOf(bytes, cp)) {
    const std::string_view piece = std::string_view(bytes).substr(word.Start, word.Length);
    if (!speller.Knows(piece, cp)) want << now.mid(static_cast<qsizetype>(word.Start), static_cast<qsizetype>(word.Length));
  }
  // Keeps the comparison from passing on an empty or tiny list, and makes the limit of 60 below
  // mean a real part of the whole.
  QVERIFY(want.size() > 100);
  QCOMPARE(w.Underlined(), want);
  // The memo is given those in its view only, at the start and scrolled to the end.
  MoveTo(w.Memo, 0);
  const QStringList atStart = w.Shown();
  QVERIFY(!atStart.isEmpty() && atStart.size() < 60);
  QCOMPARE(atStart.front(), want.front());
  w.Memo->verticalScrollBar()->setValue(w.Memo->verticalScrollBar()->maximum());
  QApplication::processEvents();
  const QStringList atEnd = w.Shown();
  QVERIFY(!atEnd.isEmpty() && atEnd.size() < 60);
  QCOMPARE(atEnd.back(), want.back());
}

QTEST_MAIN(TestSpelling)
#include "test_spelling.moc"
