// memText on arbitrary 8-bit texts: any text shown in the memo and read back
// the way "Übernehmen" reads it gives the same bytes, and typing changes only
// what was typed: a letter at the end adds that letter, Enter anywhere adds
// CR LF there and leaves every other byte, breaks included, as it was.
// Undo and redo return to the bytes of the state they return to; Delete and
// undo give the text back as it was; a piece cut and pasted back is the text
// as shown, and pasted elsewhere it moves with its breaks as CR LF.
// The memo is the window's own, on the offscreen platform.

#include "fuzz/check.h"
#include "window/memotext.h"

#include <QApplication>
#include <QTextCursor>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace vorlix;

namespace {

struct TMemo {
  TMemoEdit* Edit;
  TMemoText* Text;
};

TMemo& Memo() {
  static TMemo memo = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_memo";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* edit = new TMemoEdit;
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->resize(209, 89);
    return TMemo{edit, new TMemoText(edit, vorlix::TCodePage::Windows1252())};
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

// The text as the memo's positions: one character, or one break of one or
// two bytes, each. (Joined again, a lone CR before a lone LF would read as one
// CR LF; kept apart here they stay two.)
std::vector<std::string> Units(const std::string& bytes) {
  std::vector<std::string> units;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool pair = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    units.push_back(bytes.substr(i, pair ? 2 : 1));
    i += pair ? 1 : 0;
  }
  return units;
}

bool IsBreak(const std::string& unit) { return unit[0] == '\r' || unit[0] == '\n'; }

std::string Joined(const std::vector<std::string>& units) {
  std::string bytes;
  for (const std::string& unit : units) bytes += unit;
  return bytes;
}

// What the memo shows: every break alike.
bool ReadsAlike(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const std::string& x, const std::string& y) {
    return x == y || (IsBreak(x) && IsBreak(y));
  });
}

int Length(TMemo& memo) {
  QTextCursor cursor = memo.Edit->textCursor();
  cursor.movePosition(QTextCursor::End);
  return cursor.position();
}

void Select(TMemo& memo, int from, int to) {
  QTextCursor cursor = memo.Edit->textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  memo.Edit->setTextCursor(cursor);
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

  // Undo both, redo both.
  memo.Edit->undo();
  memo.Edit->undo();
  FUZZ_CHECK(memo.Text->Read() == bytes);
  memo.Edit->redo();
  FUZZ_CHECK(memo.Text->Read() == entered);
  memo.Edit->redo();
  FUZZ_CHECK(memo.Text->Read() == entered + "z");

  // Delete at a position, then undo.
  const int length = Length(memo);
  if (length > 0) {
    Select(memo, static_cast<int>((where * 7u) % static_cast<unsigned>(length)),
           static_cast<int>((where * 7u) % static_cast<unsigned>(length)));
    memo.Edit->textCursor().deleteChar();
    memo.Edit->undo();
    FUZZ_CHECK(memo.Text->Read() == entered + "z");
  }

  // A piece cut and pasted back where it was, then elsewhere.
  memo.Text->Show(bytes);
  const int shown = Length(memo);
  if (shown == 0) return 0;
  const int from = static_cast<int>((where * 5u) % static_cast<unsigned>(shown));
  const int to = from + 1 + static_cast<int>(where % static_cast<unsigned>(shown - from));
  Select(memo, from, to);
  memo.Edit->cut();
  memo.Edit->paste();
  FUZZ_CHECK(memo.Text->Read() == bytes);

  Select(memo, from, to);
  memo.Edit->cut();
  const std::vector<std::string> units = Units(bytes);
  std::vector<std::string> piece(units.begin() + from, units.begin() + to);
  for (std::string& unit : piece)
    if (IsBreak(unit)) unit = "\r\n";  // pasted
  std::vector<std::string> rest = units;
  rest.erase(rest.begin() + from, rest.begin() + to);
  const int at2 = static_cast<int>((where * 13u) % static_cast<unsigned>(rest.size() + 1));
  Select(memo, at2, at2);
  memo.Edit->paste();
  rest.insert(rest.begin() + at2, piece.begin(), piece.end());
  // What reads as shown is stored as shown.
  FUZZ_CHECK(memo.Text->Read() == (ReadsAlike(rest, units) ? bytes : Joined(rest)));
  return 0;
}
