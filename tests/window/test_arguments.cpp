// The editor's command line: a game folder alone, as a folder dropped on the
// icon arrives, or after --install-dir; the German usage; wrong use in German.

#include "window/arguments.h"

#include <QTest>

using namespace vorlix;

// Qt Test runs the private slots as tests. The slot ending in _data fills the rows for the one of
// the same name, which then runs once per row.
class TestArguments : public QObject {
  Q_OBJECT

private slots:
  void argumentsGiveFolderHelpOrError_data();
  void argumentsGiveFolderHelpOrError();
  void usageIsGermanWithin80Columns();
};

// Rows give the arguments without the program's name. The test creates none of the folders, so
// parsing has to return a path as given, without asking whether it exists.
void TestArguments::argumentsGiveFolderHelpOrError_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("folder");  // "-" for none
  QTest::addColumn<bool>("help");
  QTest::addColumn<QString>("error");

  QTest::newRow("nothing") << QStringList{} << "-" << false << QString();
  QTest::newRow("dropped folder") << QStringList{"C:\\Spiele\\NFS Hot Pursuit 2"} << "C:\\Spiele\\NFS Hot Pursuit 2"
                                  << false << QString();
  QTest::newRow("umlaut") << QStringList{"/home/jörg/Spiel"} << "/home/jörg/Spiel" << false << QString();
  QTest::newRow("--install-dir") << QStringList{"--install-dir", "D:\\NFS"} << "D:\\NFS" << false << QString();
  QTest::newRow("--install-dir=") << QStringList{"--install-dir=D:\\NFS"} << "D:\\NFS" << false << QString();
  QTest::newRow("--help") << QStringList{"--help"} << "-" << true << QString();
  QTest::newRow("-h") << QStringList{"-h"} << "-" << true << QString();
  QTest::newRow("-?") << QStringList{"-?"} << "-" << true << QString();
  QTest::newRow("/?") << QStringList{"/?"} << "-" << true << QString();
  QTest::newRow("two folders") << QStringList{"A", "B"} << "-" << false
                               << "Nur ein Spielordner, bitte; angegeben sind 2";
  // A folder after the option and one standing alone count together, hence 2.
  QTest::newRow("folder twice") << QStringList{"--install-dir", "A", "B"} << "-" << false
                                << "Nur ein Spielordner, bitte; angegeben sind 2";
  QTest::newRow("value missing") << QStringList{"--install-dir"} << "-" << false
                                 << "Der Spielordner fehlt nach --install-dir";
  // A misspelt option is an error of its own and is not taken for a folder name.
  QTest::newRow("unknown option") << QStringList{"--instal-dir", "A"} << "-" << false
                                  << "Unbekannte Option „--instal-dir“";
  QTest::newRow("unknown short option") << QStringList{"-x"} << "-" << false << "Unbekannte Option „-x“";
  // 1250 belongs to --codepage and is not counted as a folder, which leaves A as the one given.
  QTest::newRow("--codepage beside a folder") << QStringList{"--codepage", "1250", "A"} << "A" << false << QString();
  QTest::newRow("--codepage unknown") << QStringList{"--codepage", "65001"} << "-" << false
                                      << "Unbekannte Codepage \"65001\" (möglich: 874, 1250 bis 1258)";
  QTest::newRow("--codepage without value") << QStringList{"--codepage"} << "-" << false
                                            << "Die Codepage fehlt nach --codepage";
}

void TestArguments::argumentsGiveFolderHelpOrError() {
  QFETCH(QStringList, args);
  QFETCH(QString, folder);
  QFETCH(bool, help);
  QFETCH(QString, error);
  // The program's name goes first, as in QCoreApplication::arguments(); the rows leave it out.
  const TArguments parsed = ParseArguments(QStringList{"vorlix"} + args);
  QCOMPARE(parsed.Error, error);
  QCOMPARE(parsed.Help, help);
  // "-" asks for no value at all, which differs from an empty path. The value is read below if
  // there is one.
  QCOMPARE(parsed.GivenDir.has_value(), folder != "-");
  if (parsed.GivenDir) QCOMPARE(QString::fromStdString(*parsed.GivenDir), folder);
  // Whether a code page is expected follows from the arguments, not from a column. The one row
  // that gets this far uses 1250; a row with another number would need a column for it.
  const bool chosen = args.contains(QStringLiteral("--codepage")) && error.isEmpty();
  QCOMPARE(parsed.CodePage.has_value(), chosen);
  if (chosen) QCOMPARE(parsed.CodePage->Number(), 1250);
}

void TestArguments::usageIsGermanWithin80Columns() {
  const QString usage = UsageText();
  QVERIFY(usage.startsWith(QStringLiteral("Aufruf: vorlix [SPIELORDNER]")));
  QVERIFY(usage.contains(QStringLiteral("Spielordner auf Vorlix ziehen")));
  // The size counts UTF-16 units, so an umlaut is one column here, where its UTF-8 form has two
  // bytes. A line that is too long is printed with the failure.
  for (const QString& line : usage.split(QLatin1Char('\n'))) QVERIFY2(line.size() <= 80, qPrintable(line));
}

// The class is defined in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestArguments)
#include "test_arguments.moc"
