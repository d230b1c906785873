// The table's bytes as the controls show them in a code page, and back.

#include "codepage/codepage.h"
#include "window/displaytext.h"

#include <QTest>

#include <string>

using namespace vorlix;

// Checks the conversion between table bytes and shown strings in both directions. Chosen strings
// in several code pages have their expected text written out, while a loop over the listed code
// pages compares with ToUtf8 instead. In both, converting back must return the very bytes started
// from.
class TestDisplayText : public QObject {
  Q_OBJECT

private slots:
  void bytesShowAsTheirCharacters_data();
  void bytesShowAsTheirCharacters();
  void everyByteAgreesWithTheSharedConversion();
};

void TestDisplayText::bytesShowAsTheirCharacters_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("codePage");
  QTest::addColumn<QString>("shown");
  QTest::newRow("empty") << QByteArray() << 1252 << QString();
  QTest::newRow("ascii") << QByteArray("KEY_01 a=A") << 1252 << QStringLiteral("KEY_01 a=A");
  QTest::newRow("umlauts") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF") << 1252 << QStringLiteral("ÄÖÜäöüß");
  QTest::newRow("euro and quotes") << QByteArray("\x80 \x84\x93\x94\x96") << 1252 << QStringLiteral("€ „“”–");
  // These five bytes have no character in 1252 and show as the code point of the same number: 0x81
  // becomes U+0081 and returns as 0x81.
  QTest::newRow("undefined bytes keep their value")
      << QByteArray("\x81\x8D\x8F\x90\x9D") << 1252 << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
  QTest::newRow("line break") << QByteArray("a\r\nb") << 1252 << QStringLiteral("a\r\nb");
  QTest::newRow("last byte") << QByteArray("\xFF") << 1252 << QStringLiteral("ÿ");
  // The literal is split before "d", which would otherwise be read as another digit of the escape
  // \xF3.
  QTest::newRow("Polish in 1250") << QByteArray("\xB9\xEA \xA3\xF3" "d\x9F") << 1250 << QStringLiteral("ąę Łódź");
  QTest::newRow("Russian in 1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << 1251 << QStringLiteral("Привет");
  QTest::newRow("Greek in 1253") << QByteArray("\xC1\xE8\xde\xed\xe1") << 1253 << QStringLiteral("Αθήνα");
  QTest::newRow("1253's undefined byte in the private use area") << QByteArray("\xAA") << 1253 << QStringLiteral("\uF8F9");
}

void TestDisplayText::bytesShowAsTheirCharacters() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, codePage);
  QFETCH(QString, shown);
  const TCodePage cp = *TCodePage::Find(codePage);
  const std::string table = bytes.toStdString();
  QCOMPARE(ToDisplay(table, cp), shown);
  // For the empty row this expects an optional holding an empty string, which differs from an
  // empty optional.
  QCOMPARE(FromDisplay(shown, cp), std::optional<std::string>(table));
}

// The window and vorlix-cli must read every byte alike: against the UTF-8
// conversion the command-line tool uses, one byte at a time and all at once.
void TestDisplayText::everyByteAgreesWithTheSharedConversion() {
  for (const int number : TCodePage::Numbers()) {
    const TCodePage cp = *TCodePage::Find(number);
    std::string all;
    for (int b = 1; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      const QString shown = ToDisplay(one, cp);
      QCOMPARE(shown, QString::fromStdString(cp.ToUtf8(one)));
      // One byte gives one UTF-16 unit, so a position in the shown string is also a position in
      // the bytes.
      QCOMPARE(shown.size(), 1);
      QCOMPARE(FromDisplay(shown, cp), std::optional<std::string>(one));
      all += one;
    }
    // All 255 bytes in one string: a byte must convert the same whatever stands beside it.
    QCOMPARE(ToDisplay(all, cp), QString::fromStdString(cp.ToUtf8(all)));
    QCOMPARE(FromDisplay(ToDisplay(all, cp), cp), std::optional<std::string>(all));
  }
}

QTEST_MAIN(TestDisplayText)
#include "test_displaytext.moc"
