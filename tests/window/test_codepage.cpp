// The window in the code page of the user's system (or --codepage): Polish
// and Russian texts shown, typed, searched and applied as their own letters,
// the program's own German texts unchanged.

#include "tests/window/fixture.h"

#include "codepage/codepage.h"
#include "text/table.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vorlix;
using namespace vorlix::test;

// Drives the real window on a scratch game folder. The code page comes from the locale variables
// or from the startup value that stands for --codepage.
class TestCodePage : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this after each test function and each data row. A leftover LC_ALL would outrank
  // the LANG that a later row sets.
  void cleanup() {
    qunsetenv("LC_ALL");
    qunsetenv("LC_CTYPE");
    qputenv("LANG", "C.UTF-8");
  }
  void textsShowAndApplyInTheCodePage_data();
  void textsShowAndApplyInTheCodePage();
  void lettersOfAnotherCodePageAreRefusedNamingIt();
};

namespace {

// Without a code page the startup value stays unset and the locale decides. The window works with
// a pointer to messages, so callers declare messages before the window, to be destroyed after it.
std::unique_ptr<TfrmMain> OpenLanguage(const TGameDir& game, TFakeMessages& messages, std::optional<int> codePage) {
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &messages;
  if (codePage) startup.CodePage = TCodePage::Find(*codePage);
  auto window = Open(std::move(startup));
  Find<QPushButton>(*window, "cmdRead")->click();
  return window;
}

}  // namespace

// The key, text and stored columns hold raw bytes as in the game's files; shown and typed hold the
// letters a user sees.
void TestCodePage::textsShowAndApplyInTheCodePage_data() {
  QTest::addColumn<QByteArray>("env");  // NAME=VALUE
  QTest::addColumn<int>("option");      // --codepage, 0 for none
  QTest::addColumn<QByteArray>("key");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("shown");   // key, then text
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("stored");
  // The literal is split before DZ because a hex escape takes in all hex digits that follow, and D
  // is one. The bytes A3 D3 44 5A show as ŁÓDZ, and typed ąś is stored as B9 9C.
  QTest::newRow("1250 from LANG=pl_PL")
      << QByteArray("LANG=pl_PL.UTF-8") << 0 << QByteArray("\xa3\xd3" "DZ") << QByteArray("Zaj\xea\xb3\xe6 \x9f" "le")
      << QStringLiteral("ŁÓDZ|Zajęłć źle") << QStringLiteral("ąś") << QByteArray("\xb9\x9c");
  QTest::newRow("1251 from LANG=ru_RU")
      << QByteArray("LANG=ru_RU.UTF-8") << 0 << QByteArray("\xca\xcb\xde\xd7") << QByteArray("\xcf\xee\xe3\xee\xed\xff")
      << QStringLiteral("КЛЮЧ|Погоня") << QStringLiteral("жё") << QByteArray("\xe6\xb8");
  // The last letter of the alphabet is byte FF, which is -1 in a signed char and must still arrive
  // unchanged.
  QTest::newRow("LC_ALL before LANG")
      << QByteArray("LC_ALL=ru_RU.UTF-8") << 0 << QByteArray("K") << QByteArray("\xcf\xee")
      << QStringLiteral("K|По") << QStringLiteral("я") << QByteArray("\xff");
  // The option outranks the locale: in 1250 the bytes CF EE would show as Ďî.
  QTest::newRow("--codepage 1251 over a Polish locale")
      << QByteArray("LANG=pl_PL.UTF-8") << 1251 << QByteArray("K") << QByteArray("\xcf\xee")
      << QStringLiteral("K|По") << QStringLiteral("Щ") << QByteArray("\xd9");
  QTest::newRow("--codepage 1250 over a German locale")
      << QByteArray("LANG=de_DE.UTF-8") << 1250 << QByteArray("K") << QByteArray("\xb9\xea")
      << QStringLiteral("K|ąę") << QStringLiteral("ő") << QByteArray("\xf5");
  // The same bytes B9 EA as in the row before, now read as ¹ê instead of ąę.
  QTest::newRow("no code page of its own: 1252")
      << QByteArray("LANG=C.UTF-8") << 0 << QByteArray("K") << QByteArray("\xb9\xea")
      << QStringLiteral("K|¹ê") << QStringLiteral("ä") << QByteArray("\xe4");
}

void TestCodePage::textsShowAndApplyInTheCodePage() {
  QFETCH(QByteArray, env);
  QFETCH(int, option);
  QFETCH(QByteArray, key);
  QFETCH(QByteArray, text);
  QFETCH(QString, shown);
  QFETCH(QString, typed);
  QFETCH(QByteArray, stored);
  const auto eq = env.indexOf('=');
  // Has to be set before the window is opened, as a row with option 0 leaves the choice to the
  // locale.
  qputenv(env.left(eq).constData(), env.mid(eq + 1));

  TGameDir game;
  // Row 0 is a plain entry to move away to, so that the later search has to change the selection
  // to row 1.
  game.Keys({"A", key.toStdString()});
  game.Language("POL", {"a", text.toStdString()});
  TFakeMessages messages;
  auto window = OpenLanguage(game, messages, option ? std::optional<int>(option) : std::nullopt);
  QVERIFY(messages.Shown.empty());

  const QStringList want = shown.split(QLatin1Char('|'));
  QCOMPARE(RowText(*window, 1), want[0]);
  ClickRow(*window, 1);
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  QCOMPARE(memo->toPlainText(), want[1]);
  QCOMPARE(Find<QLineEdit>(*window, "txtQuick")->text(), want[0]);

  // Typed letters of the language arrive as its bytes.
  memo->moveCursor(QTextCursor::End);
  // The cursor was moved to the end, so the typed letters follow the loaded text, and the
  // comparison below expects the old bytes plus the new ones.
  Type(memo, typed);
  Find<QPushButton>(*window, "cmdApply")->click();
  QVERIFY(messages.Shown.empty());
  // The table holds code page bytes, not UTF-8: ąś adds two bytes, where UTF-8 would add four.
  QCOMPARE(QByteArray::fromStdString(window->Table().Texts[1].Text), text + stored);

  // The search finds the text by its own letters.
  ClickRow(*window, 0);
  // Looks for the text as first loaded. The entry has since grown by the typed letters, so a part
  // of a text has to match.
  Find<QLineEdit>(*window, "txtSearch")->setText(want[1]);
  Find<QPushButton>(*window, "cmdSearch")->click();
  QVERIFY(messages.Shown.empty());
  QCOMPARE(SelectedRow(*window), 1);

  // The program's own texts stay German, whatever the code page.
  QCOMPARE(Find<QPushButton>(*window, "cmdUnload")->text(), QStringLiteral("Schließen"));
  // Windows-1251 has no Ü, so a label sent through the code page would come out changed in the
  // Russian rows.
  QCOMPARE(Find<QPushButton>(*window, "cmdApply")->text(), QStringLiteral("Übernehmen"));
  QCOMPARE(Find<QGroupBox>(*window, "grpSearch")->title(), QStringLiteral(" Suche in Texten "));
}

// A letter the code page lacks makes the whole apply fail: the entry keeps its bytes and one
// message explains why, instead of a substitute being stored.
void TestCodePage::lettersOfAnotherCodePageAreRefusedNamingIt() {
  TGameDir game;
  game.Keys({"A"});
  game.Language("RUS", {"\xcf\xee"});
  TFakeMessages messages;
  auto window = OpenLanguage(game, messages, 1251);
  ClickRow(*window, 0);
  Type(Find<QPlainTextEdit>(*window, "memText"), QStringLiteral("ą"));
  Find<QPushButton>(*window, "cmdApply")->click();

  QCOMPARE(window->Table().Texts[0].Text, std::string("\xcf\xee"));
  // Ends the test on a mismatch, so Shown[0] below exists.
  QCOMPARE(messages.Shown.size(), 1u);
  const QString text = messages.Shown[0].Message.Text;
  QVERIFY2(text.contains(QStringLiteral("ą (U+0105) gibt es in Windows-1251 nicht")), qPrintable(text));
  // And how to start the editor in a code page that has it.
#ifdef _WIN32
  const QString start = QStringLiteral("\"vorlix.exe --codepage 1250\"");
#else
  const QString start = QStringLiteral("\"vorlix --codepage 1250\"");
#endif
  // Two code pages have ą; the start command in the message names the first, 1250.
  QVERIFY2(text.contains(QStringLiteral("Es steht in Windows-1250 (auch in 1257).")), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("Vorlix in dieser Codepage starten: ") + start), qPrintable(text));
}

QTEST_MAIN(TestCodePage)
#include "test_codepage.moc"
