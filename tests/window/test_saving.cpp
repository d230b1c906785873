// "Speichern": the warning, Cancel, both files written, and a refused save.

#include "tests/window/fixture.h"

#include "window/displaytext.h"
#include "codepage/codepage.h"
#include "install/installation.h"
#include "install/paths.h"
#include "text/table.h"

#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace vorlix;
using namespace vorlix::test;

// Drives the main window through "Speichern" the way a user does, then checks the boxes raised,
// the bytes left on disk and the state the window is left in. A test that opens a window first
// sets up a game folder, loads a language from it and passes in a fake that records boxes in Shown
// and supplies the answers. Shown keeps the order of the dialogue, so tests pick out the question,
// the warning and the result by index. Expected file contents come from OffsetTableFile, so a
// wrong entry order or encoding fails as well as a wrong text.
class TestSaving : public QObject {
  Q_OBJECT

private slots:
  void warningIsBuiltFromItsFifteenPieces();
  // Qt Test calls the slot ending in _data first and then runs the test of the same name once for
  // each row added there, so the two names have to change together.
  void warningNamesFilesTheUserCanFind_data();
  void warningNamesFilesTheUserCanFind();
  void cancelWritesNothing_data();
  void cancelWritesNothing();
  void savingAfterAnEditWritesBothFilesInFileOrder();
  void refusedSaveIsReportedAndKeepsTheTable();
  void filesChangedElsewhereAskFirst_data();
  void filesChangedElsewhereAskFirst();
  void touchedFilesAreNoChange();
  void changeWhileTheWarningIsUpAsksAgain_data();
  void changeWhileTheWarningIsUpAsksAgain();
  void plantedJournalIsLeftAloneAndSaid();
};

namespace {

// The keys are deliberately out of alphabetical order: sorted they read ALPHA, MID, ZETA, which
// are entries 1, 2 and 0 here. A save that wrote the rows as displayed would therefore give
// different bytes.
const std::vector<std::string> Keys = {"ZETA", "ALPHA", "MID"};
// Texts are Windows-1252 bytes, not UTF-8: \xE4 is one byte for "ä". The CR LF in the third entry
// checks that line breaks survive the way through the window.
const std::vector<std::string> Texts = {"Zeta text", "Alpha \xE4", "Mid\r\nline"};

// A click on the row, `typed` typed at the start of its text, "Übernehmen".
void EditRow(TfrmMain& window, int row, const char* typed) {
  ClickRow(window, row);
  // Typing alone only changes the text box. The table takes the new text when "cmdApply" is
  // clicked, so without that click a later save would not contain it.
  QTest::keyClicks(Find<QPlainTextEdit>(window, "memText"), typed);
  Find<QPushButton>(window, "cmdApply")->click();
}

}  // namespace

void TestSaving::warningIsBuiltFromItsFifteenPieces() {
  // The "Ä" in the folder name makes the path part of the warning depend on the code page too, not
  // just the fixed German text.
  TGameDir game("Text", "Spiele Ä");
  TFakeMessages messages;
  // Cancel ends the dialogue at the warning, so exactly one box is recorded.
  messages.Answer = QMessageBox::Cancel;
  auto window = OpenLoaded(game, messages, Keys, Texts);
  Find<QPushButton>(*window, "cmdSave")->click();

  // The expected text is put together as Windows-1252 bytes, so the UTF-8 folder name has to be
  // converted before it is joined to the other pieces.
  const std::string dir = *Utf8ToCp1252(game.Dir());
  const std::string CR = "\r";
#ifdef _WIN32
  const std::string text = "\\Text\\Text.", wide = "\\Text\\unicodeText.";
#else
  // The files where they lie, as the file system names them.
  const std::string text = "/Text/text.", wide = "/Text/unicodeText.";
#endif
  // Some literals are split after a hex escape because the escape takes in as many hex digits as
  // follow: "\xFCbernehme" would swallow the "be". "f\xFCr" needs no split, since "r" is not a hex
  // digit. Line breaks inside the message are a lone CR, not CR LF.
  const std::string pieces[15] = {
      "Klicke erst auf OK, wenn Du ein ", CR + CR, "Backup der Datei ", dir, text, "ENG", CR,
      "und der Datei ", dir, wide, "ENG", CR + CR, "gemacht hast.", CR + CR,
      "Ich \xFC" "bernehme keine Verantwortung f\xFCr Sch\xE4" "den am Spiel oder PC!"};
  std::string expected;
  for (const std::string& piece : pieces) expected += piece;

  // A failing QCOMPARE returns from the test, so checking the size first keeps the indexing below
  // within bounds.
  QCOMPARE(messages.Shown.size(), 1u);
  const TMessage& shown = messages.Shown[0].Message;
  QCOMPARE(Bytes(shown.Text), expected);
  QCOMPARE(shown.Title, QStringLiteral("Warnung!"));
  QCOMPARE(shown.Icon, QMessageBox::Warning);
  QCOMPARE(shown.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  QVERIFY(messages.Shown[0].OwnedByWindow);
}

// The registry of a Wine prefix names the game as Windows sees it; the
// warning names the files where they lie, in the case they have.
void TestSaving::warningNamesFilesTheUserCanFind_data() {
  QTest::addColumn<QString>("installDir");
  QTest::addColumn<QString>("expected");  // the language file; PREFIX for the prefix
  QTest::newRow("drive C:") << "C:\\Games\\NFS" << "PREFIX/drive_c/Games/NFS/Text/text.eng";
  // The trailing backslash must not show up as a doubled separator in the path.
  QTest::newRow("trailing backslash") << "C:\\Games\\NFS\\" << "PREFIX/drive_c/Games/NFS/Text/text.eng";
  // Neither the drive letter nor the folders match the case on disk, so the path has to be looked
  // up without regard to case and shown as Games/NFS.
  QTest::newRow("other case") << "c:\\GAMES\\nfs" << "PREFIX/drive_c/Games/NFS/Text/text.eng";
}

void TestSaving::warningNamesFilesTheUserCanFind() {
#ifdef _WIN32
  QSKIP("Windows names the files by the registry's folder");
#else
  QFETCH(QString, installDir);
  QFETCH(QString, expected);
  QTemporaryDir prefix;
  const std::filesystem::path root(prefix.path().toStdString());
  std::filesystem::create_directories(root / "drive_c/Games/NFS/Text");
  std::filesystem::create_directories(root / "dosdevices");
  // The link target is relative to dosdevices, so "c:" leads to drive_c inside the temporary
  // prefix, as in a real Wine prefix.
  std::filesystem::create_directory_symlink("../drive_c", root / "dosdevices/c:");
  // Both files are created in lower case, and the expected names follow that spelling. The content
  // does not matter here, since only names are checked.
  std::ofstream(root / "drive_c/Games/NFS/Text/text.eng") << "x";
  std::ofstream(root / "drive_c/Games/NFS/Text/unicodetext.eng") << "x";
  const std::string before = WinePrefix();
  SetWinePrefix(root.string());
  // The prefix is state shared by the whole process. The guard puts it back even when a failing
  // check returns early, so later tests do not look into a deleted folder.
  const auto restore = qScopeGuard([&] { SetWinePrefix(before); });

  const QString shown = TfrmMain::SaveWarningText(installDir.toStdString(), "ENG");
  expected.replace(QStringLiteral("PREFIX"), prefix.path());
  // replace() changes the string in place, so the wide name is derived from a copy and expected
  // keeps the narrow one.
  const QString wide = QString(expected).replace(QStringLiteral("text.eng"), QStringLiteral("unicodetext.eng"));
  QVERIFY2(shown.contains(QStringLiteral("Backup der Datei ") + expected + QStringLiteral("\rund der Datei ") + wide +
                          QStringLiteral("\r\r")),
           qPrintable(shown));
  // The question after a change by another program names them the same way.
  const std::string install = installDir.toStdString();
  // The paths go through the same lookup as in the warning, so both texts have to agree on drive,
  // folder and case.
  const QString asked = TfrmMain::ChangedElsewhereText(
      {ShownPath(LanguageFilePath(install, "ENG")), ShownPath(WideLanguageFilePath(install, "ENG"))});
  QVERIFY2(asked.startsWith(QStringLiteral("Die Dateien \r") + expected + QStringLiteral("\rund ") + wide +
                            QStringLiteral("\rwurden")),
           qPrintable(asked));
#endif
}

void TestSaving::cancelWritesNothing_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("Abbrechen") << int(QMessageBox::Cancel);
  // Closing the box without choosing a button gives NoButton. Only an explicit OK may lead to
  // writing, so this has to behave like "Abbrechen".
  QTest::newRow("box closed") << int(QMessageBox::NoButton);
}

void TestSaving::cancelWritesNothing() {
  QFETCH(int, answer);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, Keys, Texts);
  // The edit makes the table differ from the files; without it, a save that wrongly went ahead
  // could leave the same bytes and pass unnoticed.
  EditRow(*window, 0, "changed ");
  const std::string eng = ReadFileBytes(game.TextFile("text.ENG"));
  const std::string wide = ReadFileBytes(game.TextFile("unicodeText.ENG"));
  const auto folder = std::filesystem::directory_iterator(game.Dir() + "/Text");
  // The number of entries in the folder is compared as well as the contents, which catches a
  // temporary or journal file left behind by a cancelled save.
  const auto count = std::distance(begin(folder), end(folder));

  messages.Answer = static_cast<QMessageBox::StandardButton>(answer);
  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 1u);  // the warning alone, no "Speichern OK."
  QCOMPARE(ReadFileBytes(game.TextFile("text.ENG")), eng);
  QCOMPARE(ReadFileBytes(game.TextFile("unicodeText.ENG")), wide);
  // A directory_iterator can be walked only once, so the second count needs a new one.
  const auto after = std::filesystem::directory_iterator(game.Dir() + "/Text");
  QCOMPARE(std::distance(begin(after), end(after)), count);
}

void TestSaving::savingAfterAnEditWritesBothFilesInFileOrder() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, Keys, Texts);
  // Sorting changes which entry a row stands for. From here on row 0 is entry 1 and row 2 is entry
  // 0, while the files must keep the order in which they were loaded.
  Find<QPushButton>(*window, "cmdSort")->click();
  QCOMPARE(Rows(*window), (QStringList{"ALPHA", "MID", "ZETA"}));
  ClickRow(*window, 0);  // ALPHA, entry 1 of the files
  auto* memo = Find<QPlainTextEdit>(*window, "memText");
  memo->selectAll();
  Type(memo, QStringLiteral("Größe"));
  // Return puts a single line feed into the text box; the saved bytes below must hold CR LF in its
  // place.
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

  // "ö", "ß" and "€" become the single bytes F6, DF and 80 in Windows-1252. ALPHA lands at index 1
  // although it was edited in row 0, and ZETA keeps its loaded text because "pending " was never
  // applied.
  const std::vector<std::string> saved = {Texts[0], "Gr\xF6\xDF" "e\r\n9 \x80", Texts[2]};
  QCOMPARE(ReadFileBytes(game.TextFile("text.ENG")), OffsetTableFile(saved));
  QCOMPARE(ReadFileBytes(game.TextFile("unicodeText.ENG")), OffsetTableFile(saved, true));
  // The key file pairs with the texts by position, so it too must stay in loaded order after the
  // sort.
  QCOMPARE(ReadFileBytes(game.TextFile("text.dbg")), OffsetTableFile(Keys));
  // The window is left as it was.
  QCOMPARE(SelectedRow(*window), 2);
  // The button is still enabled because the typed but unapplied text is still waiting in the box;
  // saving must not discard it.
  QVERIFY(Find<QPushButton>(*window, "cmdApply")->isEnabled());
  QCOMPARE(Rows(*window), (QStringList{"ALPHA", "MID", "ZETA"}));
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestSaving::refusedSaveIsReportedAndKeepsTheTable() {
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, Keys, Texts);
  EditRow(*window, 1, "neu ");
  // Only text.ENG is made read-only, but the wide file is remembered as well: when one of the two
  // is refused, neither may change, or they would hold different texts.
  const std::string wide = ReadFileBytes(game.TextFile("unicodeText.ENG"));
  std::filesystem::permissions(game.TextFile("text.ENG"), std::filesystem::perms::owner_read);

  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 2u);  // the warning, then the error; no "Speichern OK."
  const TMessage& error = messages.Shown[1].Message;
  QCOMPARE(error.Text, QStringLiteral("Dateizugriff verweigert."));
  QCOMPARE(error.Title, QStringLiteral("Vorlix"));
  QCOMPARE(error.Icon, QMessageBox::Critical);
  QCOMPARE(ReadFileBytes(game.TextFile("text.ENG")), OffsetTableFile(Texts));
  QCOMPARE(ReadFileBytes(game.TextFile("unicodeText.ENG")), wide);
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  // The refusal must leave the window usable, with the normal cursor back and the button enabled,
  // because the user is expected to try again.
  QVERIFY(Find<QPushButton>(*window, "cmdSave")->isEnabled());

  // Fixed, saved again.
  std::filesystem::permissions(game.TextFile("text.ENG"), std::filesystem::perms::owner_all);
  // Nothing is edited again before this click, so the text saved now shows that the table kept the
  // change through the refused attempt.
  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.back().Message.Text, QStringLiteral("Speichern OK."));
  QCOMPARE(ReadFileBytes(game.TextFile("text.ENG")),
           OffsetTableFile({Texts[0], "neu Alpha \xE4", Texts[2]}));
}

// Another program changes a file of the loaded language: "Speichern" names it
// and asks; "Nein" (also Enter) writes nothing, "Ja" goes on to the usual
// warning and saves.
void TestSaving::filesChangedElsewhereAskFirst_data() {
  // Two files times three kinds of change give six rows. A removed file counts as changed too, not
  // as an error.
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("change");
  for (const char* file : {"text.ENG", "unicodeText.ENG"}) {
    QTest::addRow("%s longer", file) << file << "longer";
    QTest::addRow("%s same size and time, other bytes", file) << file << "bytes";
    QTest::addRow("%s removed", file) << file << "removed";
  }
}

void TestSaving::filesChangedElsewhereAskFirst() {
  QFETCH(QString, file);
  QFETCH(QString, change);
  namespace fs = std::filesystem;
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, Keys, Texts);
  EditRow(*window, 0, "mine ");

  const fs::path path = game.TextFile(file.toStdString());
  const auto time = fs::last_write_time(path);
  std::string theirs = ReadFileBytes(path.string());
  if (change == "longer") {
    theirs += "x";
  } else if (change == "bytes") {
    theirs.back() = '\x01';  // the last string's terminator: same size, other content
  }
  if (change == "removed") {
    fs::remove(path);
  } else {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << theirs;
    // The old time is put back after writing, so the "bytes" case differs in neither size nor
    // time. Only a comparison of the content can find it.
    fs::last_write_time(path, time);
  }
  // These are taken after the foreign change, because "Nein" must keep that state rather than the
  // one first loaded. A removed file is represented by an empty string, which also shows if it
  // were created again.
  const std::string eng = fs::exists(game.TextFile("text.ENG")) ? ReadFileBytes(game.TextFile("text.ENG")) : "";
  const std::string wide =
      fs::exists(game.TextFile("unicodeText.ENG")) ? ReadFileBytes(game.TextFile("unicodeText.ENG")) : "";

  messages.Answer = QMessageBox::No;
  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 1u);
  const TShown& asked = messages.Shown[0];
  QCOMPARE(asked.Message.Title, QStringLiteral("Warnung!"));
  QCOMPARE(asked.Message.Icon, QMessageBox::Warning);
  QCOMPARE(asked.Message.Buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(asked.Message.Default, QMessageBox::No);
  QVERIFY(asked.OwnedByWindow);
  const QString inText = QString::fromStdString(Sep + "Text" + Sep);
  const QString named = ToDisplay(game.Dir(), TCodePage::Windows1252()) + inText + file;
  QVERIFY2(asked.Message.Text.contains(named), qPrintable(asked.Message.Text));
  // The file that did not change must stay out of the question. Searching with the separator in
  // front ties the match to the start of a file name.
  const QString other = file == "text.ENG" ? "unicodeText.ENG" : "text.ENG";
  QVERIFY2(!asked.Message.Text.contains(inText + other), qPrintable(asked.Message.Text));
  // Nothing written, the table as it was.
  QCOMPARE(fs::exists(game.TextFile("text.ENG")) ? ReadFileBytes(game.TextFile("text.ENG")) : "", eng);
  QCOMPARE(fs::exists(game.TextFile("unicodeText.ENG")) ? ReadFileBytes(game.TextFile("unicodeText.ENG")) : "", wide);
  // Refusing to write must not reload either: the applied edit stays in the table and is what "Ja"
  // saves next.
  QCOMPARE(window->Table().Texts[0].Text, "mine " + Texts[0]);
  QCOMPARE(window->Table().TextCount, 3);
  QVERIFY(Find<QPushButton>(*window, "cmdSave")->isEnabled());

  // "Ja": the usual warning, then both files with the user's texts.
  messages.Answer = QMessageBox::Yes;
  Find<QPushButton>(*window, "cmdSave")->click();
  // Box 0 was the refused question; this click adds the question again, then the warning, then the
  // result, giving four.
  QCOMPARE(messages.Shown.size(), 4u);
  QCOMPARE(messages.Shown[2].Message.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  QCOMPARE(messages.Shown[3].Message.Text, QStringLiteral("Speichern OK."));
  const std::vector<std::string> saved = {"mine " + Texts[0], Texts[1], Texts[2]};
  QCOMPARE(ReadFileBytes(game.TextFile("text.ENG")), OffsetTableFile(saved));
  QCOMPARE(ReadFileBytes(game.TextFile("unicodeText.ENG")), OffsetTableFile(saved, true));

  // What this window wrote itself is no change made elsewhere.
  Find<QPushButton>(*window, "cmdSave")->click();
  // A successful save has to renew the state the files are compared with. Otherwise box 4 would be
  // the Yes/No question instead of the warning.
  QCOMPARE(messages.Shown.size(), 6u);
  QCOMPARE(messages.Shown[4].Message.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

// Same bytes, a new time (a backup tool, `touch`): nothing to ask about.
void TestSaving::touchedFilesAreNoChange() {
  namespace fs = std::filesystem;
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, Keys, Texts);
  EditRow(*window, 0, "mine ");
  for (const char* file : {"text.ENG", "unicodeText.ENG"}) {
    const fs::path path = game.TextFile(file);
    // A step of two seconds is large enough to be kept by file systems with coarse time stamps, so
    // the time really differs while the bytes do not.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
  }
  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 2u);
  QCOMPARE(messages.Shown[0].Message.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  QCOMPARE(messages.Shown[1].Message.Text, QStringLiteral("Speichern OK."));
  const std::vector<std::string> saved = {"mine " + Texts[0], Texts[1], Texts[2]};
  QCOMPARE(ReadFileBytes(game.TextFile("text.ENG")), OffsetTableFile(saved));
}

// The warning asks the user to go and copy the files: just then another
// program may write them. The files are compared again before they are
// replaced, with the same question; "Nein" writes nothing and leaves the
// other program's work.
void TestSaving::changeWhileTheWarningIsUpAsksAgain_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("answer");
  for (const char* file : {"text.ENG", "unicodeText.ENG"}) {
    QTest::addRow("%s, Nein", file) << file << int(QMessageBox::No);
    QTest::addRow("%s, box closed", file) << file << int(QMessageBox::NoButton);
    QTest::addRow("%s, Ja", file) << file << int(QMessageBox::Yes);
  }
}

void TestSaving::changeWhileTheWarningIsUpAsksAgain() {
  namespace fs = std::filesystem;
  QFETCH(QString, file);
  QFETCH(int, answer);
  TGameDir game;
  TFakeMessages messages;
  auto window = OpenLoaded(game, messages, Keys, Texts);
  EditRow(*window, 0, "mine ");
  const bool wide = file == "unicodeText.ENG";
  const std::vector<std::string> theirTexts = {Texts[0], "theirs", Texts[2]};
  const std::string theirs = OffsetTableFile(theirTexts, wide);
  // Holds the bytes of the other file of the pair, which must not be written either when the
  // answer is not "Ja".
  const std::string untouched = ReadFileBytes(game.TextFile(wide ? "text.ENG" : "unicodeText.ENG"));
  // The foreign write happens while the warning is being answered, that is, after the first
  // comparison and before the files are replaced. The pair of buttons tells the warning apart from
  // the Yes/No question, so the file is changed only there.
  messages.Respond = [&](const TMessage& shown) {
    if (shown.Buttons == (QMessageBox::Ok | QMessageBox::Cancel)) {
      std::ofstream(game.TextFile(file.toStdString()), std::ios::binary | std::ios::trunc) << theirs;
      return QMessageBox::Ok;
    }
    return static_cast<QMessageBox::StandardButton>(answer);
  };

  Find<QPushButton>(*window, "cmdSave")->click();
  // The total depends on the answer, two boxes without "Ja" and three with it, so only the lower
  // bound is checked before indexing.
  QVERIFY(messages.Shown.size() >= 2u);
  QCOMPARE(messages.Shown[0].Message.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  const TShown& asked = messages.Shown[1];
  QCOMPARE(asked.Message.Title, QStringLiteral("Warnung!"));
  QCOMPARE(asked.Message.Icon, QMessageBox::Warning);
  QCOMPARE(asked.Message.Buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(asked.Message.Default, QMessageBox::No);
  QVERIFY(asked.OwnedByWindow);
  QVERIFY2(asked.Message.Text.contains(ToDisplay(game.Dir(), TCodePage::Windows1252()) + QString::fromStdString(Sep + "Text" + Sep) + file),
           qPrintable(asked.Message.Text));
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  const auto folder = fs::directory_iterator(game.Dir() + "/Text");
  // The three entries are text.ENG, unicodeText.ENG and text.dbg.
  QCOMPARE(std::distance(begin(folder), end(folder)), 3);  // no temporary left

  if (answer != QMessageBox::Yes) {
    QCOMPARE(messages.Shown.size(), 2u);  // no "Speichern OK."
    QCOMPARE(ReadFileBytes(game.TextFile(file.toStdString())), theirs);
    QCOMPARE(ReadFileBytes(game.TextFile(wide ? "text.ENG" : "unicodeText.ENG")), untouched);
    QCOMPARE(window->Table().Texts[0].Text, "mine " + Texts[0]);
    // Still changed since "Öffnen": the next save asks first.
    messages.Respond = {};
    messages.Answer = QMessageBox::No;
    Find<QPushButton>(*window, "cmdSave")->click();
    QCOMPARE(messages.Shown.size(), 3u);
    QCOMPARE(messages.Shown[2].Message.Buttons, QMessageBox::Yes | QMessageBox::No);
    return;
  }
  QCOMPARE(messages.Shown.size(), 3u);
  QCOMPARE(messages.Shown[2].Message.Text, QStringLiteral("Speichern OK."));
  // After "Ja" the user's table wins as a whole: entry 1 is the loaded text again and "theirs" is
  // gone from both files.
  const std::vector<std::string> saved = {"mine " + Texts[0], Texts[1], Texts[2]};
  QCOMPARE(ReadFileBytes(game.TextFile("text.ENG")), OffsetTableFile(saved));
  QCOMPARE(ReadFileBytes(game.TextFile("unicodeText.ENG")), OffsetTableFile(saved, true));
}

// A journal planted into a game folder from someone else (a mod archive):
// "Öffnen" applies none of it and says so, the file outside the folder the
// language links to stays as it is, and "Speichern" refuses to write over it.
void TestSaving::plantedJournalIsLeftAloneAndSaid() {
  TGameDir game;
  game.WriteLanguage("ENG", Keys, Texts);
  TScratchDir outside;
  const auto victim = outside.Path() / "victim";
  // The linked file is itself a table of three entries, so the language still loads through the
  // link and shows three rows.
  const std::string victimBytes = OffsetTableFile({"Opfer", "A", "B"});
  WriteFileBytes(victim, victimBytes);
  std::filesystem::remove(game.TextFile("text.ENG"));
  std::filesystem::create_symlink(victim, game.TextFile("text.ENG"));
  // The first entry names a target outside the folder by its full path, with a temporary that is
  // not created. The second names unicodeText.ENG, with an empty temporary that does exist.
  WriteFileBytes(game.TextFile("~vorlix-text.ENG.journal"),
                 "vorlix-journal 1\n0\t" + victim.string() +
                     "\t~vorlix-1-aaaa.tmp\t\n0\tunicodeText.ENG\t~vorlix-1-bbbb.tmp\t\nend\n");
  WriteFileBytes(game.TextFile("~vorlix-1-bbbb.tmp"), "");

  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  // Loading is done by clicking here, after the folder has been prepared, so the box raised while
  // reading is recorded as the first one.
  Find<QPushButton>(*window, "cmdRead")->click();
  QCOMPARE(messages.Shown.size(), 1u);
  const TMessage& said = messages.Shown[0].Message;
  QCOMPARE(said.Title, QStringLiteral("Warnung!"));
  QCOMPARE(said.Icon, QMessageBox::Warning);
  QVERIFY2(said.Text.startsWith(QStringLiteral("Ein fremdes Journal „~vorlix-text.ENG.journal“ wurde nicht "
                                               "angewendet (es ist kein vollständiges Journal")),
           qPrintable(said.Text));
  QCOMPARE(ReadFileBytes(victim), victimBytes);
  // The warning does not stop the loading: the journal is skipped and the files are read as they
  // stand.
  QCOMPARE(Rows(*window).size(), 3);
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);

  EditRow(*window, 0, "neu ");
  Find<QPushButton>(*window, "cmdSave")->click();
  QCOMPARE(messages.Shown.size(), 3u);  // the warning, then the refusal
  QVERIFY2(messages.Shown[2].Message.Text.startsWith(QStringLiteral("Ein fremdes Journal (~vorlix-text.ENG.journal)")),
           qPrintable(messages.Shown[2].Message.Text));
  QCOMPARE(ReadFileBytes(victim), victimBytes);
  // The journal and its temporary were not written by this window, so the refused save must not
  // clear them away either.
  QVERIFY(std::filesystem::exists(game.TextFile("~vorlix-text.ENG.journal")));
  QVERIFY(std::filesystem::exists(game.TextFile("~vorlix-1-bbbb.tmp")));
}

// Provides main() with a QApplication, which widgets need. As the Q_OBJECT class is defined in a
// .cpp file, the generated .moc has to be included after it.
QTEST_MAIN(TestSaving)
#include "test_saving.moc"
