// The demo game built from demo/texts.txt opens in the window in each of its languages.

#include "tests/window/fixture.h"

#include "text/table.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

using namespace vorlix;
using namespace vorlix::test;

// Opens a copied demo game and walks a table of language and key pairs in one window. A pass reads
// the language, compares the key list with that of the first pass, jumps to a key through the
// quick field and compares the memo. It ends by unloading, because the next pass can read another
// language only from an unloaded window.
class TestDemo : public QObject {
  Q_OBJECT

private slots:
  void everyLanguageOpensWithTheSameKeys();
};

void TestDemo::everyLanguageOpensWithTheSameKeys() {
  // A copy: the window may write, the build tree's demo stays as built.
  QTemporaryDir copy;
  std::filesystem::copy(VORLIX_DEMO_DIR, copy.path().toStdString(), std::filesystem::copy_options::recursive);
  TFakeMessages messages;
  TStartup startup;
  startup.GivenDir = copy.path().toStdString();
  startup.Messages = &messages;
  auto window = Open(std::move(startup));
  auto* lang = Find<QComboBox>(*window, "cmbLang");
  // The numbers in the cases below rest on this order: 1 is GER, 3 is POL.
  QCOMPARE(lang->count(), 4);
  QCOMPARE(lang->itemText(0), QStringLiteral("ENG"));
  QCOMPARE(lang->itemText(1), QStringLiteral("GER"));
  QCOMPARE(lang->itemText(2), QStringLiteral("ITA"));
  QCOMPARE(lang->itemText(3), QStringLiteral("POL"));

  const struct {
    int language;
    const char* key;
    QString text;
  } cases[] = {
      {0, "CHASE_TICKET", QStringLiteral("Ticket: %d €")},
      {1, "CAREER_TIER_1", QStringLiteral("Anfänger")},
      {1, "HELP_DAMAGE", QStringLiteral("Schäden bremsen Dein Auto.\nFahre durch ein Werkstattschild, um es zu reparieren.")},
      {1, "CREDITS_QUOTES", QStringLiteral("„Schnell“ ist ein Gefühl.")},
      {1, "EMPTY_TEXT", QString()},
      {2, "CAREER_TIER_1", QStringLiteral("Esordiente")},
      {3, "MENU_YES", QStringLiteral("Tak")},
  };
  QStringList keysOfFirst;
  for (const auto& c : cases) {
    lang->setCurrentIndex(c.language);
    Find<QPushButton>(*window, "cmdRead")->click();
    QVERIFY(messages.Shown.empty());
    // The first pass compares the list with itself; an empty list would be caught by the size
    // check at the end.
    if (keysOfFirst.isEmpty()) keysOfFirst = Rows(*window);
    QCOMPARE(Rows(*window), keysOfFirst);
    auto* quick = Find<QLineEdit>(*window, "txtQuick");
    // Setting the whole key selects its row without a click, which is what fills the memo.
    quick->setText(QString::fromLatin1(c.key));
    QCOMPARE(Rows(*window).at(SelectedRow(*window)), QString::fromLatin1(c.key));
    QCOMPARE(Find<QPlainTextEdit>(*window, "memText")->toPlainText(), c.text);
    Find<QPushButton>(*window, "cmdUnload")->click();
  }
  QVERIFY(keysOfFirst.size() > 100);
  // One key is the beginning of the other, and both must stand in the list.
  QVERIFY(keysOfFirst.contains(QStringLiteral("SPEED")) && keysOfFirst.contains(QStringLiteral("SPEEDO")));
}

QTEST_MAIN(TestDemo)
#include "test_demo.moc"
