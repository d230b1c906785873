// "Speichern": the warning, Cancel, both files written, and a refused save.

#include "tests/window/fixture.h"

#include "install/codepage.h"
#include "install/installation.h"
#include "text/table.h"

#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

using namespace vorlix;
using namespace vorlix::test;

class TestSaving : public QObject {
  Q_OBJECT

private slots:
  void init() { ProgramTable.Clear(); }
  void warningIsBuiltFromItsFifteenPieces();
  void cancelWritesNothing_data();
  void cancelWritesNothing();
  void savingAfterAnEditWritesBothFilesInFileOrder();
  void refusedSaveIsReportedAndKeepsTheTable();
};

namespace {

const std::vector<std::string> Keys = {"ZETA", "ALPHA", "MID"};
const std::vector<std::string> Texts = {"Zeta text", "Alpha \xE4", "Mid\r\nline"};

std::unique_ptr<TfrmMain> LoadedGame(TGame& game, TFakeMessages& messages) {
  game.Keys(Keys);
  game.Language("ENG", Texts);
  auto window = OpenOn(game, messages);
  Find<QPushButton>(*window, "cmdRead")->click();
  return window;
}

}  // namespace

void TestSaving::warningIsBuiltFromItsFifteenPieces() {
  TGame game(QStringLiteral("Spiele Ä"));
  TFakeMessages messages;
  messages.Answer = QMessageBox::Cancel;
  auto window = LoadedGame(game, messages);
  Find<QPushButton>(*window, "cmdSave")->click();

  const std::string dir = *Utf8ToCp1252(game.Dir());
  const std::string CR = "\r";
  const std::string pieces[15] = {
      "Klicke erst auf OK, wenn Du ein ", CR + CR, "Backup der Datei ", dir, "\\Text\\Text.", "ENG", CR,
      "und der Datei ", dir, "\\Text\\unicodeText.", "ENG", CR + CR, "gemacht hast.", CR + CR,
      "Ich \xFC" "bernehme keine Verantwortung f\xFCr Sch\xE4" "den am Spiel oder PC!"};
  std::string expected;
  for (const std::string& piece : pieces) expected += piece;

  QCOMPARE(messages.Shown.size(), 1u);
  const TMessage& shown = messages.Shown[0].Message;
  QCOMPARE(Bytes(shown.Text), expected);
  QCOMPARE(shown.Title, QStringLiteral("Warnung!"));
  QCOMPARE(shown.Icon, QMessageBox::Warning);
  QCOMPARE(shown.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  QVERIFY(messages.Shown[0].OwnedByWindow);
}

void TestSaving::cancelWritesNothing_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("Abbrechen") << int(QMessageBox::Cancel);
  QTest::newRow("box closed") << int(QMessageBox::NoButton);
}

void TestSaving::cancelWritesNothing() {
  QFETCH(int, answer);
  TGame game;
  TFakeMessages messages;
  auto window = LoadedGame(game, messages);
  ClickRow(*window, 0);
  QTest::keyClicks(Find<QPlainTextEdit>(*window, "memText"), "changed ");
  Find<QPushButton>(*window, "cmdApply")->click();
  const std::string eng = ReadBytes(game.TextFile("text.ENG"));
  const std::string wide = ReadBytes(game.TextFile("unicodeText.ENG"));
  const auto folder = std::filesystem::directory_iterator(game.Dir() + "/Text");
  const auto count = std::distance(begin(folder), end(folder));

  messages.Answer = static_cast<QMessageBox::StandardButton>(answer);
  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 1u);  // the warning alone, no "Speichern OK."
  QCOMPARE(ReadBytes(game.TextFile("text.ENG")), eng);
  QCOMPARE(ReadBytes(game.TextFile("unicodeText.ENG")), wide);
  const auto after = std::filesystem::directory_iterator(game.Dir() + "/Text");
  QCOMPARE(std::distance(begin(after), end(after)), count);
}

void TestSaving::savingAfterAnEditWritesBothFilesInFileOrder() {
  TGame game;
  TFakeMessages messages;
  auto window = LoadedGame(game, messages);
  Find<QPushButton>(*window, "cmdSort")->click();
  QCOMPARE(Rows(*window), (QStringList{"ALPHA", "MID", "ZETA"}));
  ClickRow(*window, 0);  // ALPHA, entry 1 of the files
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  memo->selectAll();
  Type(memo, QStringLiteral("Größe"));
  QTest::keyClick(memo, Qt::Key_Return);
  Type(memo, QStringLiteral("9 €"));
  Find<QPushButton>(*window, "cmdApply")->click();
  ClickRow(*window, 2);
  QTest::keyClicks(memo, "pending ");  // not applied: not saved

  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 2u);
  const TMessage& done = messages.Shown[1].Message;
  QCOMPARE(done.Text, QStringLiteral("Speichern OK."));
  QCOMPARE(done.Title, QStringLiteral("Info"));
  QCOMPARE(done.Icon, QMessageBox::Information);
  QCOMPARE(done.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

  const std::vector<std::string> saved = {Texts[0], "Gr\xF6\xDF" "e\r\n9 \x80", Texts[2]};
  QCOMPARE(ReadBytes(game.TextFile("text.ENG")), TGame::FileBytes(saved, false));
  QCOMPARE(ReadBytes(game.TextFile("unicodeText.ENG")), TGame::FileBytes(saved, true));
  QCOMPARE(ReadBytes(game.TextFile("text.dbg")), TGame::FileBytes(Keys, false));
  // The window is left as it was.
  QCOMPARE(SelectedRow(*window), 2);
  QVERIFY(Find<QPushButton>(*window, "cmdApply")->isEnabled());
  QCOMPARE(Rows(*window), (QStringList{"ALPHA", "MID", "ZETA"}));
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestSaving::refusedSaveIsReportedAndKeepsTheTable() {
  TGame game;
  TFakeMessages messages;
  auto window = LoadedGame(game, messages);
  ClickRow(*window, 1);
  QTest::keyClicks(Find<QPlainTextEdit>(*window, "memText"), "neu ");
  Find<QPushButton>(*window, "cmdApply")->click();
  const std::string wide = ReadBytes(game.TextFile("unicodeText.ENG"));
  std::filesystem::permissions(game.TextFile("text.ENG"), std::filesystem::perms::owner_read);

  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 2u);  // the warning, then the error; no "Speichern OK."
  const TMessage& error = messages.Shown[1].Message;
  QCOMPARE(error.Text, QStringLiteral("Dateizugriff verweigert."));
  QCOMPARE(error.Title, QStringLiteral("Vorlix"));
  QCOMPARE(error.Icon, QMessageBox::Critical);
  QCOMPARE(ReadBytes(game.TextFile("text.ENG")), TGame::FileBytes(Texts, false));
  QCOMPARE(ReadBytes(game.TextFile("unicodeText.ENG")), wide);
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  QVERIFY(Find<QPushButton>(*window, "cmdSave")->isEnabled());

  // Fixed, saved again.
  std::filesystem::permissions(game.TextFile("text.ENG"), std::filesystem::perms::owner_all);
  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.back().Message.Text, QStringLiteral("Speichern OK."));
  QCOMPARE(ReadBytes(game.TextFile("text.ENG")),
           TGame::FileBytes({Texts[0], "neu Alpha \xE4", Texts[2]}, false));
}

QTEST_MAIN(TestSaving)
#include "test_saving.moc"
