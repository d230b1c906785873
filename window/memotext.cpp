#include "window/memotext.h"

#include "codepage/codepage.h"
#include "window/displaytext.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace vorlix {

namespace {

const std::string TypedBreak = "\r\n";  // as the platform's memo gives a typed break

// The document's own text: blocks apart by U+2029, no-break spaces as they are.
QString DocumentText(const QPlainTextEdit* memo) { return memo->document()->toRawText(); }

bool IsBlockBreak(QChar c) { return c == QChar::ParagraphSeparator; }

qsizetype BreaksIn(const QString& text, qsizetype from, qsizetype to) {
  return std::count_if(text.begin() + from, text.begin() + to, IsBlockBreak);
}

}  // namespace

QMimeData* TMemoEdit::createMimeDataFromSelection() const {
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

void TMemoEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (!ExtendMenu) {
    QPlainTextEdit::contextMenuEvent(event);
    return;
  }
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  ExtendMenu(menu.get(), cursorForPosition(event->pos()).position());
  menu->exec(event->globalPos());
}

TMemoText::TMemoText(QPlainTextEdit* memo, const TCodePage& codePage) : memo_(memo), codePage_(codePage) {
  follow_ = QObject::connect(memo->document(), &QTextDocument::contentsChange, memo,
                             [this](int position, int, int) { Follow(position); });
  seen_.Text = DocumentText(memo_);
  seen_.Breaks.assign(static_cast<std::size_t>(BreaksIn(seen_.Text, 0, seen_.Text.size())), TypedBreak);
  shown_ = seen_;
  undone_.assign(static_cast<std::size_t>(memo_->document()->availableUndoSteps()) + 1, seen_);
}

TMemoText::~TMemoText() { QObject::disconnect(follow_); }

void TMemoText::Show(std::string_view bytes) {
  std::vector<std::string> breaks;
  std::string lines;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      lines += c;
      continue;
    }
    const bool pair = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    breaks.emplace_back(pair ? "\r\n" : std::string(1, c));
    i += pair ? 1 : 0;
    lines += '\n';
  }
  showing_ = true;
  memo_->setPlainText(ToDisplay(lines, codePage_));
  showing_ = false;
  seen_.Text = DocumentText(memo_);
  breaks.resize(static_cast<std::size_t>(BreaksIn(seen_.Text, 0, seen_.Text.size())), TypedBreak);
  seen_.Breaks = std::move(breaks);
  shown_ = seen_;
  // Showing a text starts the memo's undo history afresh.
  undone_.assign(static_cast<std::size_t>(memo_->document()->availableUndoSteps()) + 1, seen_);
}

// One change of the document, reported from `position` on.
void TMemoText::Follow(int position) {
  if (showing_) return;
  const QString now = DocumentText(memo_);
  // The document's undo position tells the states apart: undo and redo
  // return to one seen before, with the very characters it had.
  const auto at = static_cast<std::size_t>(memo_->document()->availableUndoSteps());
  if (now == shown_.Text) {
    seen_ = shown_;
  } else if (at < undone_.size() && undone_[at].Text == now) {
    seen_ = undone_[at];
  } else {
    // An edit. The unchanged text before and after it keeps its breaks;
    // every break in between was removed or typed. Where a typed break
    // stands beside an old one, the reported position says which is new.
    const QString& was = seen_.Text;
    const qsizetype shorter = std::min(was.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && head < position && was[head] == now[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
    auto& breaks = seen_.Breaks;
    const auto first = breaks.begin() + BreaksIn(was, 0, head);
    const auto removed = BreaksIn(was, head, was.size() - tail);
    const auto added = BreaksIn(now, head, now.size() - tail);
    const auto kept = breaks.erase(first, first + removed);
    breaks.insert(kept, static_cast<std::size_t>(added), TypedBreak);
    seen_.Text = now;
    // What could be redone before this edit cannot be any more.
    if (undone_.size() > at + 1) undone_.resize(at + 1);
  }
  if (undone_.size() <= at) undone_.resize(at + 1);
  undone_[at] = seen_;
}

std::optional<std::string> TMemoText::Read() const {
  const QString text = DocumentText(memo_);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  std::size_t next = 0;
  for (const QChar c : text) {
    if (IsBlockBreak(c)) {
      bytes += next < seen_.Breaks.size() ? seen_.Breaks[next] : TypedBreak;
      ++next;
    } else if (c == QChar::LineSeparator) {
      bytes += TypedBreak;
    } else if (const auto byte = codePage_.FromUnicode(c.unicode()); byte && c.unicode() != 0) {
      bytes += static_cast<char>(*byte);
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace vorlix
