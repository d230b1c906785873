// memText on arbitrary 8-bit texts: any text shown in the memo and read back
// the way "Übernehmen" reads it gives the same bytes, and typing changes only
// what was typed: a letter at the end adds that letter, Enter anywhere adds
// CR LF there and leaves every other byte, breaks included, as it was.
// The memo is Qt's own, on the offscreen platform.

#include "fuzz/check.h"
#include "UMain/memotext.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdint>
#include <string>

using namespace vorlix;

namespace {

struct TMemo {
  QPlainTextEdit* Edit;
  TMemoText* Text;
};

TMemo& Memo() {
  static TMemo memo = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_memo";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* edit = new QPlainTextEdit;
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->resize(209, 89);
    return TMemo{edit, new TMemoText(edit)};
  }();
  return memo;
}

// The byte position of memo position `at`: each break, one or two bytes, is
// one position in the memo.
std::size_t BytePosition(const std::string& bytes, int at) {
  std::size_t i = 0;
  for (int p = 0; p < at && i < bytes.size(); ++p)
    i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
  return i;
}

}  // namespace

// Qt and its fonts are set up once, before the inputs are counted.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  Memo().Text->Show(all);
  Memo().Edit->grab();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says where Enter is pressed; the rest is the text, which
  // holds no zero byte (a zero ends a string in the game's files).
  const unsigned where = data[0];
  std::string bytes;
  for (std::size_t i = 1; i < size; ++i)
    if (data[i] != 0) bytes += static_cast<char>(data[i]);

  TMemo& memo = Memo();
  memo.Text->Show(bytes);
  FUZZ_CHECK(memo.Text->Read() == bytes);

  // Enter at a position of the memo, as the key does it.
  QTextCursor cursor = memo.Edit->textCursor();
  cursor.movePosition(QTextCursor::End);
  const int at = static_cast<int>(where % (cursor.position() + 1));
  cursor.setPosition(at);
  memo.Edit->setTextCursor(cursor);
  memo.Edit->textCursor().insertBlock();
  std::string entered = bytes;
  entered.insert(BytePosition(bytes, at), "\r\n");
  FUZZ_CHECK(memo.Text->Read() == entered);

  // A letter at the end.
  memo.Edit->moveCursor(QTextCursor::End);
  memo.Edit->insertPlainText(QStringLiteral("z"));
  FUZZ_CHECK(memo.Text->Read() == entered + "z");
  return 0;
}
