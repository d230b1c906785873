// The window's start: the three ways the game can be found or not, the
// controls as laid out, and the two states of EnableEdit.

#include "tests/window/fixture.h"

#include "window/appearance.h"
#include "install/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMap>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

using namespace vorlix;
using namespace vorlix::test;

// QtTest runs the private slots in the order declared. One with a partner ending in _data runs
// once for each row that partner adds, and QFETCH reads the row's columns by name and type, so
// both must match addColumn.
class TestStartup : public QObject {
  Q_OBJECT

private slots:
  void registryDecidesTheStart_data();
  void registryDecidesTheStart();
  void givenFolderWithoutLanguagesStillEnablesOpening();
  void controlsStandWhereTheLayoutPutsThem_data();
  void controlsStandWhereTheLayoutPutsThem();
  void windowIsFixedTahomaAndUnclipped();
  void tabOrderFollowsTheLayout();
  void groupFramesRunThroughTheirCaptions_data();
  void groupFramesRunThroughTheirCaptions();
  void enableEditSwitchesBothStates();
  void label2OpensTheUpdatePage();
  void fontWithoutEmbeddedBitmapsKeepsItsOutlines();
  void windowFontsLinesHoldEveryAccentedCapital();
  void label2OpensOnPressAndReleaseOnItOnce_data();
  void label2OpensOnPressAndReleaseOnItOnce();
  void realBoxShowsItsTextAsPlainText_data();
  void realBoxShowsItsTextAsPlainText();
  void qtButtonsSpeakGerman();
  void realBoxShowsCrAsLineBreakAndEscapeCancels_data();
  void realBoxShowsCrAsLineBreakAndEscapeCancels();
  void realBoxTakesItsDefaultOnEnter();
  void label2IsDrawnBlue();
  void realBoxesUseTheWindowsFontAndPlainButtons_data();
  void realBoxesUseTheWindowsFontAndPlainButtons();
  void languageListOpensBelowItsBox();
};

void TestStartup::registryDecidesTheStart_data() {
  QTest::addColumn<QString>("valueLine");   // empty: no key at all
  QTest::addColumn<bool>("mayShow");
  QTest::addColumn<QString>("message");     // the one box shown, empty for none
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("readEnabled");
  QTest::addColumn<QStringList>("languages");

  // With no key there is no window to show: MayShow() is false although the box has come up. The
  // other two rows let the window show, and the wrong type still leaves cmdRead disabled.
  QTest::newRow("no key") << QString() << false
                          << "NFS: Hot Pursuit 2 konnte auf Deinem System nicht gefunden werden!" << "Fehler"
                          << false << QStringList();
  QTest::newRow("value of wrong type") << "\"Install Dir\"=dword:00000001" << true
                                       << "Ungültiger Datentyp für 'Install Dir'" << "Vorlix" << false
                                       << QStringList();
  // GAME is put in place by the test, since the folder's path is not known until it runs.
  QTest::newRow("found") << "\"Install Dir\"=\"GAME\"" << true << QString() << QString() << true
                         << QStringList{"ENG", "GER"};
}

void TestStartup::registryDecidesTheStart() {
  QFETCH(QString, valueLine);
  QFETCH(bool, mayShow);
  QFETCH(QString, message);
  QFETCH(QString, title);
  QFETCH(bool, readEnabled);
  QFETCH(QStringList, languages);

  TGameDir game;
  game.Keys({"A"});
  game.Language("ENG", {"a"});
  game.Language("GER", {"ä"});
  QTemporaryDir prefix;
  valueLine.replace(QStringLiteral("GAME"), QString::fromStdString(game.Dir()));
  TWineRegistry registry(WriteSystemReg(prefix, valueLine.toStdString()));
  TFakeMessages messages;
  TStartup startup;
  startup.Registry = &registry;
  startup.Messages = &messages;
  TfrmMain window(std::move(startup));

  QCOMPARE(window.MayShow(), mayShow);
  if (message.isEmpty()) {
    QVERIFY(messages.Shown.empty());
  } else {
    QCOMPARE(messages.Shown.size(), 1u);
    const TMessage& shown = messages.Shown[0].Message;
    QCOMPARE(shown.Text, message);
    QCOMPARE(shown.Title, title);
    QCOMPARE(shown.Icon, QMessageBox::Critical);
    QCOMPARE(shown.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(messages.Shown[0].OwnedByWindow);
  }
  QCOMPARE(Find<QPushButton>(window, "cmdRead")->isEnabled(), readEnabled);
  auto* lang = Find<QComboBox>(window, "cmbLang");
  QStringList listed;
  for (int i = 0; i < lang->count(); ++i) listed << lang->itemText(i);
  QCOMPARE(listed, languages);
  // A combo box without entries has index -1; a filled one is to start on its first entry.
  QCOMPARE(lang->currentIndex(), languages.isEmpty() ? -1 : 0);
  QVERIFY(lang->isEnabled());
}

void TestStartup::givenFolderWithoutLanguagesStillEnablesOpening() {
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  // Without a Language() call the folder has keys but no language. cmdRead is enabled all the
  // same, with nothing to choose in the list.
  auto window = OpenOn(game, messages);
  QVERIFY(messages.Shown.empty());
  QVERIFY(Find<QPushButton>(*window, "cmdRead")->isEnabled());
  QCOMPARE(Find<QComboBox>(*window, "cmbLang")->count(), 0);
}

void TestStartup::controlsStandWhereTheLayoutPutsThem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("enabled");

  struct TRow {
    const char* name;
    const char* parent;
    QRect geometry;
    const char* caption;
    bool enabled;
  };
  // Geometry is relative to the parent named beside it: cmdRead at x 112 in grpRead, which starts
  // at 8, stands at 120 in the window. The list and the combo box have an empty caption because
  // Caption() has no case for them.
  const TRow rows[] = {
      {"Label1", "frmMain", {160, 256, 192, 17}, "visit", true},
      {"Label2", "frmMain", {160, 272, 192, 17}, VORLIX_UPDATE_URL, true},
      {"Label3", "frmMain", {160, 288, 192, 17}, "for updates", true},
      {"lstKeys", "frmMain", {8, 96, 137, 173}, "", false},
      {"memText", "frmMain", {152, 72, 209, 89}, "", false},
      {"grpRead", "frmMain", {8, 8, 305, 49}, " Sprachdatei ", true},
      {"cmdRead", "grpRead", {112, 16, 88, 25}, "Öffnen", false},
      {"cmbLang", "grpRead", {16, 16, 81, 21}, "", true},
      {"cmdUnload", "grpRead", {200, 16, 89, 25}, "Schließen", false},
      {"cmdApply", "frmMain", {160, 168, 97, 25}, "Übernehmen", false},
      {"cmdSave", "frmMain", {264, 168, 89, 25}, "Speichern", false},
      {"cmdSort", "frmMain", {8, 280, 137, 25}, "alphabetisch sortieren", false},
      {"txtQuick", "frmMain", {8, 72, 137, 21}, "", false},
      {"grpSearch", "frmMain", {152, 200, 209, 49}, " Suche in Texten ", true},
      {"txtSearch", "grpSearch", {8, 18, 97, 21}, "Suchbegriff", false},
      {"cmdSearch", "grpSearch", {160, 16, 41, 25}, "Go!", false},
      {"chkCase", "grpSearch", {112, 16, 41, 25}, "a=A", false},
  };
  for (const TRow& r : rows)
    QTest::newRow(r.name) << r.name << r.parent << r.geometry << QString::fromUtf8(r.caption) << r.enabled;
}

// The caption of a control of any kind, as the user reads it.
static QString Caption(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
  // A null QString compares equal to the empty caption of the rows, and the check of text widths
  // skips it.
  return {};
}

void TestStartup::controlsStandWhereTheLayoutPutsThem() {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  QFETCH(bool, enabled);

  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  TStartup startup;
  startup.Messages = &messages;
  // The starting state: before the game is found, as on a wrong value type.
  QTemporaryDir prefix;
  // The wrong value type leaves cmdRead disabled, as the rows expect; with the game found it would
  // be enabled.
  TWineRegistry registry(WriteSystemReg(prefix, "\"Install Dir\"=dword:00000001"));
  startup.Registry = &registry;
  auto window = Open(std::move(startup));

  auto* w = Find<QWidget>(*window, name.toLatin1().constData());
  QCOMPARE(w->parentWidget()->objectName(), parent);
  QCOMPARE(w->geometry(), geometry);
  QCOMPARE(Caption(w), caption);
  QCOMPARE(w->isEnabled(), enabled);
}

void TestStartup::windowIsFixedTahomaAndUnclipped() {
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix .:. BETA 2"));
  QCOMPARE(window->geometry(), QRect(192, 107, 368, 312));
  QCOMPARE(window->minimumSize(), QSize(368, 312));
  QCOMPARE(window->maximumSize(), QSize(368, 312));
  QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!window->windowIcon().isNull());
  QVERIFY(window->windowIcon().availableSizes().contains(QSize(16, 16)));
  QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));
  QCOMPARE(window->backgroundRole(), QPalette::Button);

  // QFontInfo tells the font in use, not the one asked for, so a substitute for a missing Tahoma
  // is noticed.
  QCOMPARE(QFontInfo(window->font()).family(), QStringLiteral("Tahoma"));
  QCOMPARE(window->font().pixelSize(), 11);
  // Every caption fits its control with room for the frame of a button.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const QString text = Caption(w);
    if (text.isEmpty() || qobject_cast<QPlainTextEdit*>(w)) continue;
    QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("Tahoma"));
    // Six pixels go to the frame: "Go!" on cmdSearch, which is 41 wide, may take 35.
    int room = w->width() - 6;
    // The box to tick takes part of the width, so the style is asked how much it leaves for the
    // text.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = text;
      room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    QVERIFY2(w->fontMetrics().horizontalAdvance(text) <= room, qPrintable(w->objectName()));
  }
}

void TestStartup::tabOrderFollowsTheLayout() {
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  const QStringList expected = {"lstKeys", "memText",  "cmdRead",   "cmbLang",   "cmdUnload", "cmdApply",
                                "cmdSave", "cmdSort", "txtQuick",  "txtSearch", "cmdSearch", "chkCase"};
  QStringList chain;
  QWidget* w = Find<QWidget>(*window, "lstKeys");
  // Once round the chain at most: a control left out of it fails the test
  // instead of running the loop forever.
  const qsizetype steps = window->findChildren<QWidget*>().size() + 1;
  for (qsizetype i = 0; i < steps && chain.size() < expected.size(); ++i) {
    // The chain also runs through widgets of other names; those are passed over. Disabled controls
    // count, because the policy is looked at and not isEnabled(). & binds tighter than &&, so the
    // policy is tested first.
    if (w->focusPolicy() & Qt::TabFocus && expected.contains(w->objectName())) chain << w->objectName();
    w = w->nextInFocusChain();
  }
  QCOMPARE(chain, expected);
}

// The frame's top edge runs through the middle of the caption, as the
// platform draws a group box, so that every control lies inside the frame.
// Read from the drawn pixels of the window, under every style Qt has here.
void TestStartup::groupFramesRunThroughTheirCaptions_data() {
  QTest::addColumn<QString>("style");
  QTest::addColumn<QString>("group");
  // The styles depend on the Qt plugins present, so the number of rows can differ from machine to
  // machine.
  for (const QString& style : QStyleFactory::keys())
    for (const char* group : {"grpRead", "grpSearch"})
      QTest::addRow("%s %s", qPrintable(style), group) << style << group;
}

void TestStartup::groupFramesRunThroughTheirCaptions() {
  QFETCH(QString, style);
  QFETCH(QString, group);
  // setStyle() takes no ownership, so the style must outlive the window: declared before it, it is
  // destroyed after it.
  std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  window->setStyle(drawing.get());
  // A style set on a widget does not pass to its children, so each gets it by itself.
  for (QWidget* w : window->findChildren<QWidget*>()) w->setStyle(drawing.get());
  auto* box = Find<QGroupBox>(*window, group.toLatin1().constData());
  // Pixels are read at widget coordinates below, which holds at a device pixel ratio of 1. The
  // box's geometry serves as it is because the box is a direct child of the window.
  const QImage shot = window->grab().toImage();
  const QRect at = box->geometry();
  // Background: right of grpRead, above memText.
  const QRgb background = shot.pixel(340, 30);
  // A column inside the right edge of the frame, right of every control.
  const auto controls = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  int right = 0;
  for (QWidget* w : controls) right = std::max(right, w->geometry().right());
  // Halfway between the rightmost control and the box's width. For grpRead the last control ends
  // at 288 and the width is 305, so the offset is 593 / 2 = 296 and x is 8 + 296 = 304, left of
  // the limit 312 - 2 = 310.
  const int x = at.left() + (right + at.width()) / 2;
  QVERIFY(x < at.right() - 2);
  std::vector<int> lines;
  for (int y = at.top(); y <= at.bottom(); ++y)
    if (shot.pixel(x, y) != background) lines.push_back(y - at.top());
  QVERIFY2(!lines.empty(), "no frame drawn");
  const int top = lines.front();
  const QFontMetrics metrics(box->font());
  const int captionWidth = metrics.horizontalAdvance(box->title());
  // The caption's ink lies above and below the top edge.
  bool above = false, below = false;
  // Twelve pixels more than the caption's width leave room for its indent, and the height of the
  // font bounds the rows looked at. The edge's own row is skipped because it lies neither above
  // nor below.
  for (int cx = at.left(); cx < at.left() + 12 + captionWidth; ++cx)
    for (int y = at.top(); y < at.top() + metrics.height(); ++y) {
      if (shot.pixel(cx, y) == background || y - at.top() == top) continue;
      (y - at.top() < top ? above : below) = true;
    }
  QVERIFY2(above && below, qPrintable(QStringLiteral("top edge at %1").arg(top)));
  // Above every control; no second edge in that column, only the style's fill.
  for (QWidget* w : controls) QVERIFY2(w->y() > top + 2, qPrintable(w->objectName()));
  // A style may fill the inside with a colour other than the window's, so the column is compared
  // with a pixel just under the top edge. The last three rows are left out for the bottom edge.
  const QRgb inside = shot.pixel(x, at.top() + top + 3);
  for (int y = top + 3; y < at.height() - 3; ++y)
    QVERIFY2(shot.pixel(x, at.top() + y) == inside, qPrintable(QStringLiteral("line at %1").arg(y)));
}

void TestStartup::enableEditSwitchesBothStates() {
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  const QStringList notLoaded = {"cmbLang", "cmdRead"};
  const QStringList loaded = {"cmdSort", "cmdSave", "lstKeys", "memText", "txtQuick",
                              "cmdUnload", "txtSearch", "cmdSearch", "chkCase"};
  auto* apply = Find<QPushButton>(*window, "cmdApply");
  // cmdApply is set by hand to either state first, so a change by EnableEdit would show in one of
  // the two.
  for (const bool apply_on : {false, true}) {
    apply->setEnabled(apply_on);
    for (const bool state : {true, false, true}) {
      window->EnableEdit(state);
      for (const QString& n : notLoaded) QCOMPARE(Find<QWidget>(*window, n.toLatin1())->isEnabled(), !state);
      for (const QString& n : loaded) QCOMPARE(Find<QWidget>(*window, n.toLatin1())->isEnabled(), state);
      QCOMPARE(apply->isEnabled(), apply_on);  // never EnableEdit's business
    }
  }
}

void TestStartup::label2OpensTheUpdatePage() {
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  // Declared before the window because the callback holds a reference to it.
  QList<QUrl> opened;
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &messages;
  startup.OpenUrl = [&](const QUrl& url) { opened << url; };
  auto window = Open(std::move(startup));
  auto* label = Find<QLabel>(*window, "Label2");
  QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QTest::mouseClick(label, Qt::LeftButton);
  QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral(VORLIX_UPDATE_URL "/"))});
  QTest::mouseClick(Find<QLabel>(*window, "Label1"), Qt::LeftButton);
  QCOMPARE(opened.size(), 1);
}

// Every accented capital of the languages the code pages serve lies within
// the line the window's font reports, so that a memo's line and a label give
// it room: Windows' 11 + 2 pixels for Tahoma at 11. Data without the tables
// stays as it is.
void TestStartup::windowFontsLinesHoldEveryAccentedCapital() {
  const QFont font = WindowFont();
  const QFontMetrics metrics(font);
  // The exact numbers hold for Tahoma; with another font the letters are still checked against the
  // lines that font reports.
  if (QFontInfo(font).family() == QStringLiteral("Tahoma")) {
    QCOMPARE(metrics.ascent(), 11);
    QCOMPARE(metrics.descent(), 2);
  }
  QVERIFY(metrics.lineSpacing() >= metrics.height());
  // Each letter is one precomposed QChar, so the loop can go by QChar; the spaces just part the
  // groups.
  const QString capitals = QStringLiteral("ŚĆŻŹŃÓŁĘĄ ČŘŠŽĚŮŇŤĎÝ ŐŰÁÉÍÚÖÜ ÂĂÎȘȚ ЙЁЇЎ ÄÅÑ");
  for (const QChar c : capitals) {
    if (c == QLatin1Char(' ')) continue;
    const QRect ink = metrics.tightBoundingRect(QString(c));
    // The rectangle is relative to the baseline, with y negative above it. A top of -11 is 11
    // pixels of rise and fits an ascent of 11.
    QVERIFY2(-ink.top() <= metrics.ascent(), qPrintable(QString(c) + QStringLiteral(" rises above the line")));
    // bottom() is the last row with ink and 0 is the first row under the baseline, so a descent of
    // 2 allows rows 0 and 1.
    QVERIFY2(ink.bottom() < metrics.descent(), qPrintable(QString(c) + QStringLiteral(" reaches below the line")));
  }
  QCOMPARE(WithWindowsLineMetrics(QByteArrayLiteral("no font")), QByteArrayLiteral("no font"));
}

// Wine's Tahoma without its bitmap tables: every other table stays where it
// was, and the font is still Tahoma. Data of another shape stays as it is.
void TestStartup::fontWithoutEmbeddedBitmapsKeepsItsOutlines() {
  QFile file(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
  // A machine without Wine's font skips the test instead of failing it.
  if (!file.open(QIODevice::ReadOnly)) QSKIP("Wine's Tahoma is not installed");
  const QByteArray font = file.readAll();
  // An sfnt file has its table count as two bytes, high one first, at 4: 0x00 0x12 means 18.
  // Records of 16 bytes follow from 12 on: tag, checksum, offset, length. The last eight bytes are
  // kept, the checksum is left out of the comparison.
  const auto tables = [](const QByteArray& sfnt) {
    QMap<QByteArray, QByteArray> records;  // tag → offset and length
    const int count = (uchar(sfnt[4]) << 8) | uchar(sfnt[5]);
    for (int i = 0; i < count; ++i) records[sfnt.mid(12 + 16 * i, 4)] = sfnt.mid(12 + 16 * i + 8, 8);
    return records;
  };
  const auto before = tables(font);
  // Without both tables at the start, their absence afterwards would prove nothing.
  QVERIFY(before.contains("EBDT") && before.contains("EBLC"));
  const QByteArray stripped = WithoutEmbeddedBitmaps(font);
  auto after = tables(stripped);
  QVERIFY(!after.contains("EBDT") && !after.contains("EBLC"));
  auto expected = before;
  expected.remove("EBDT");
  expected.remove("EBLC");
  QCOMPARE(after, expected);
  QCOMPARE(stripped.size(), font.size());
  // Qt gives -1 for data it cannot load, so this shows that the changed font is still usable. The
  // font is taken out again below so that it does not stay in the database for the tests after
  // this one.
  const int id = QFontDatabase::addApplicationFontFromData(stripped);
  QVERIFY(id >= 0);
  QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Tahoma")));
  QFontDatabase::removeApplicationFont(id);
  // Nothing at all, a header cut off after the tag, and twelve bytes that promise 65535 tables
  // with no record behind them.
  for (const QByteArray& other : {QByteArray(), QByteArray("OTTO"), QByteArray(12, '\xff')})
    QCOMPARE(WithoutEmbeddedBitmaps(other), other);
}

// A click is a press and a release on the link; a double-click opens it once.
void TestStartup::label2OpensOnPressAndReleaseOnItOnce_data() {
  QTest::addColumn<QString>("gesture");
  QTest::addColumn<int>("opened");
  QTest::newRow("click") << "click" << 1;
  QTest::newRow("double-click") << "double" << 1;
  QTest::newRow("pressed on it, released beside it") << "out" << 0;
  QTest::newRow("pressed beside it, released on it") << "in" << 0;
}

void TestStartup::label2OpensOnPressAndReleaseOnItOnce() {
  QFETCH(QString, gesture);
  QFETCH(int, opened);
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  int opens = 0;
  TStartup startup;
  startup.GivenDir = game.Dir();
  startup.Messages = &messages;
  startup.OpenUrl = [&](const QUrl&) { ++opens; };
  auto window = Open(std::move(startup));
  auto* label = Find<QLabel>(*window, "Label2");
  const QPoint on = label->rect().center();
  // Label2 is 17 high with its centre at 8, so the point is at 25, which is y 297 in the window,
  // inside Label3 (288 to 304).
  const QPoint beside = on + QPoint(0, label->height());  // on Label3, below it
  if (gesture == "click") {
    QTest::mouseClick(label, Qt::LeftButton, {}, on);
  } else if (gesture == "double") {
    // What a double-click brings: press, release, double-click, release.
    QTest::mousePress(label, Qt::LeftButton, {}, on);
    QTest::mouseRelease(label, Qt::LeftButton, {}, on);
    // The double-click event stands in place of a second press. The count must still be 1 after
    // the release that follows, so that release may not open the page again.
    QTest::mouseDClick(label, Qt::LeftButton, {}, on);
    QTest::mouseRelease(label, Qt::LeftButton, {}, on);
  } else if (gesture == "out") {
    QTest::mousePress(label, Qt::LeftButton, {}, on);
    // Sent to the label though the point is outside it: Qt delivers a release to the widget that
    // took the press.
    QTest::mouseRelease(label, Qt::LeftButton, {}, beside);
  } else {
    // No press reached the label, so a release alone may not open the page.
    QTest::mouseRelease(label, Qt::LeftButton, {}, on);
  }
  QCOMPARE(opens, opened);
}

// Markup in a text stays as typed: a term "<b>fett</b>" is shown with its
// brackets, and the two CRs before the hint stay two line breaks.
void TestStartup::realBoxShowsItsTextAsPlainText_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("line break tag") << TfrmMain::NotFoundText(QStringLiteral("<br>"));
  QTest::newRow("bold and entity") << TfrmMain::NotFoundText(QStringLiteral("<b>fett</b> &amp; x"));
  QTest::newRow("folder name") << QStringLiteral("Ordner <i>C:\\Spiele</i> &lt;nicht&gt; da");
}

void TestStartup::realBoxShowsItsTextAsPlainText() {
  QFETCH(QString, text);
  TMessageBoxes boxes;
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  // Show() does not return until the box is closed, so the reading is queued first and runs in the
  // box's own event loop. It must close the box at the end, or the test would hang.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A failed QVERIFY would just leave this function, and Show() would go on waiting for an
    // answer; qFatal ends the run.
    if (!box) qFatal("no box");
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) qFatal("no text in the box");
    format = label->textFormat();
    shown = label->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  boxes.Show(nullptr, TMessage{text, QStringLiteral("Suche"), QMessageBox::Information, QMessageBox::Ok});
  QCOMPARE(format, Qt::PlainText);
  // Tags and entities must come back unchanged, while a CR becomes LF. replace() changes the
  // string it is called on, so it works on a copy.
  QCOMPARE(shown, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TestStartup::qtButtonsSpeakGerman() {
  QVERIFY(LoadGermanTranslations(*QCoreApplication::instance()));
  QMessageBox box(QMessageBox::Warning, "t", "x", QMessageBox::Ok | QMessageBox::Cancel);
  QCOMPARE(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
  QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
}

void TestStartup::realBoxShowsCrAsLineBreakAndEscapeCancels_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("answer");
  QTest::newRow("Enter") << int(Qt::Key_Return) << int(QMessageBox::Ok);
  QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QMessageBox::Cancel);
}

void TestStartup::realBoxShowsCrAsLineBreakAndEscapeCancels() {
  QFETCH(int, key);
  QFETCH(int, answer);
  TMessageBoxes boxes;
  QString seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) qFatal("no box");
    seen = box->text();
    QTest::keyClick(box, static_cast<Qt::Key>(key));
  });
  const auto chosen = boxes.Show(nullptr, TMessage{QStringLiteral("eins\r\rzwei\r\ndrei"), QStringLiteral("Warnung!"),
                                                   QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel});
  // Two lone CRs give two breaks but CR LF gives one, so the pair has to be treated before single
  // CRs; otherwise "zwei" and "drei" would be two lines apart.
  QCOMPARE(seen, QStringLiteral("eins\n\nzwei\ndrei"));
  QCOMPARE(int(chosen), answer);
}

// The question before writing over another program's changes: Enter is "Nein".
void TestStartup::realBoxTakesItsDefaultOnEnter() {
  TMessageBoxes boxes;
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) qFatal("no box");
    QTest::keyClick(box, Qt::Key_Return);
  });
  // The last field names the default button; Enter must give that and not Yes.
  const auto chosen = boxes.Show(nullptr, TMessage{QStringLiteral("Überschreiben?"), QStringLiteral("Warnung!"),
                                                   QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                                   QMessageBox::No});
  QCOMPARE(chosen, QMessageBox::No);
}

// The link's ink as drawn: blue, not the grey of the button text.
void TestStartup::label2IsDrawnBlue() {
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  const QImage drawn = Find<QLabel>(*window, "Label2")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor background = drawn.pixelColor(0, 0);
  int ink = 0, blue = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      // Sum of the differences in the three channels, 0 to 765. Pure blue on a grey of 240 gives
      // 240 + 240 + 15 = 495 and counts; a grey of 200 on it gives 120 and is left out.
      const int away = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                       std::abs(c.blue() - background.blue());
      if (away < 150) continue;  // the background and the faint edges of letters
      ++ink;
      if (c.blue() > c.red() + 60 && c.blue() > c.green() + 60) ++blue;
    }
  // An empty picture would have blue equal to ink as well, 0 and 0, so some ink is required first.
  QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
  QCOMPARE(blue, ink);
}

// Boxes are windows of their own: they take the window's font (not the
// application's) and, as on Windows, show no pictures on their buttons.
void TestStartup::realBoxesUseTheWindowsFontAndPlainButtons_data() {
  QTest::addColumn<bool>("owned");
  QTest::newRow("owned by the window") << true;
  QTest::newRow("the general error report") << false;
}

void TestStartup::realBoxesUseTheWindowsFontAndPlainButtons() {
  QFETCH(bool, owned);
  TGameDir game;
  game.Keys({"A"});
  TFakeMessages messages;
  // Opened for the unowned box too, because its font is what both boxes are compared with.
  auto window = OpenOn(game, messages);
  QFont font;
  int buttons = 0, pictures = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) qFatal("no box");
    font = box->font();
    for (QAbstractButton* button : box->buttons()) {
      ++buttons;
      if (!button->icon().isNull()) ++pictures;
    }
    QTest::keyClick(box, Qt::Key_Escape);
  });
  TMessageBoxes().Show(owned ? window.get() : nullptr,
                       TMessage{QStringLiteral("Frage?"), QStringLiteral("Warnung!"), QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel});
  // Four buttons seen also shows that the timer's function ran; pictures would be 0 without it.
  QCOMPARE(buttons, 4);
  QCOMPARE(pictures, 0);
  QCOMPARE(font.family(), window->font().family());
  QCOMPARE(font.pixelSize(), 11);
}

// As on Windows the list drops down below the box, not over it.
void TestStartup::languageListOpensBelowItsBox() {
  TGameDir game;
  game.Keys({"A"});
  game.Language("ENG", {"a"});
  game.Language("FRA", {"a"});
  game.Language("GER", {"a"});
  TFakeMessages messages;
  auto window = OpenOn(game, messages);
  auto* lang = Find<QComboBox>(*window, "cmbLang");
  // With the third entry current, a list laid so that this entry covers the box would start above
  // it, which the check below would catch.
  lang->setCurrentIndex(2);
  lang->showPopup();
  // The view sits in a popup window of its own; that window's geometry is in screen coordinates,
  // hence mapToGlobal for the box.
  QWidget* list = lang->view()->window();
  QVERIFY(list->isVisible());
  const QPoint below = lang->mapToGlobal(QPoint(0, lang->height()));
  // One pixel of overlap is allowed for a shared border.
  QVERIFY2(list->geometry().top() >= below.y() - 1,
           qPrintable(QStringLiteral("%1 < %2").arg(list->geometry().top()).arg(below.y())));
  QVERIFY(std::abs(list->geometry().left() - below.x()) <= 1);
  lang->hidePopup();
}

// The macro supplies main() with a QApplication. A Q_OBJECT class in a .cpp file needs its moc
// output included, and that has to come after the class.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
