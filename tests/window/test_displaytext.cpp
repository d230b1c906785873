// The table's Windows-1252 bytes as the controls show them, and back.

#include "install/codepage.h"
#include "UMain/displaytext.h"

#include <QTest>

#include <string>

using namespace vorlix;

class TestDisplayText : public QObject {
  Q_OBJECT

private slots:
  void bytesShowAsTheirCharacters_data();
  void bytesShowAsTheirCharacters();
  void everyByteAgreesWithTheSharedConversion();
};

void TestDisplayText::bytesShowAsTheirCharacters_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("shown");
  QTest::newRow("empty") << QByteArray() << QString();
  QTest::newRow("ascii") << QByteArray("KEY_01 a=A") << QStringLiteral("KEY_01 a=A");
  QTest::newRow("umlauts") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF") << QStringLiteral("ÄÖÜäöüß");
  QTest::newRow("euro and quotes") << QByteArray("\x80 \x84\x93\x94\x96") << QStringLiteral("€ „“”–");
  QTest::newRow("undefined bytes keep their value")
      << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
  QTest::newRow("line break") << QByteArray("a\r\nb") << QStringLiteral("a\r\nb");
  QTest::newRow("last byte") << QByteArray("\xFF") << QStringLiteral("ÿ");
}

void TestDisplayText::bytesShowAsTheirCharacters() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, shown);
  const std::string table = bytes.toStdString();
  QCOMPARE(ToDisplay(table), shown);
  QCOMPARE(FromDisplay(shown), std::optional<std::string>(table));
}

// The window and vorlix-cli must read every byte alike: against the UTF-8
// conversion the command-line tool uses, one byte at a time and all at once.
void TestDisplayText::everyByteAgreesWithTheSharedConversion() {
  std::string all;
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const QString shown = ToDisplay(one);
    QCOMPARE(shown, QString::fromStdString(Cp1252ToUtf8(one)));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(FromDisplay(shown), std::optional<std::string>(one));
    all += one;
  }
  QCOMPARE(ToDisplay(all), QString::fromStdString(Cp1252ToUtf8(all)));
  QCOMPARE(FromDisplay(ToDisplay(all)), std::optional<std::string>(all));
}

QTEST_MAIN(TestDisplayText)
#include "test_displaytext.moc"
