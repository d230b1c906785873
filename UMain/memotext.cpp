#include "UMain/memotext.h"

#include "install/codepage.h"
#include "UMain/displaytext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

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

TMemoText::TMemoText(QPlainTextEdit* memo) : memo_(memo) {
  follow_ = QObject::connect(memo->document(), &QTextDocument::contentsChange, memo,
                             [this](int position, int, int) { Follow(position); });
  seen_ = DocumentText(memo_);
  breaks_.assign(static_cast<std::size_t>(BreaksIn(seen_, 0, seen_.size())), TypedBreak);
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
  memo_->setPlainText(ToDisplay(lines));
  showing_ = false;
  seen_ = DocumentText(memo_);
  breaks.resize(static_cast<std::size_t>(BreaksIn(seen_, 0, seen_.size())), TypedBreak);
  breaks_ = std::move(breaks);
}

// One change of the document, reported from `position` on. The unchanged
// text before and after the change keeps its breaks; every break in between
// was removed or typed. Where a typed break stands beside an old one, the
// reported position says which of the two is new.
void TMemoText::Follow(int position) {
  if (showing_) return;
  const QString now = DocumentText(memo_);
  const qsizetype shorter = std::min(seen_.size(), now.size());
  qsizetype head = 0;
  while (head < shorter && head < position && seen_[head] == now[head]) ++head;
  qsizetype tail = 0;
  while (tail < shorter - head && seen_[seen_.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  const auto at = breaks_.begin() + BreaksIn(seen_, 0, head);
  const auto removed = BreaksIn(seen_, head, seen_.size() - tail);
  const auto added = BreaksIn(now, head, now.size() - tail);
  const auto kept = breaks_.erase(at, at + removed);
  breaks_.insert(kept, static_cast<std::size_t>(added), TypedBreak);
  seen_ = now;
}

std::optional<std::string> TMemoText::Read() const {
  const QString text = DocumentText(memo_);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  std::size_t next = 0;
  for (const QChar c : text) {
    if (IsBlockBreak(c)) {
      bytes += next < breaks_.size() ? breaks_[next] : TypedBreak;
      ++next;
    } else if (c == QChar::LineSeparator) {
      bytes += TypedBreak;
    } else if (const auto byte = UnicodeToCp1252(c.unicode()); byte && c.unicode() != 0) {
      bytes += static_cast<char>(*byte);
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace vorlix
