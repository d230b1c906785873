#include "window/memospelling.h"

#include "window/displaytext.h"
#include "spelling/dictionaries.h"
#include "spelling/speller.h"
#include "spelling/words.h"

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QScrollBar>

#include <algorithm>

namespace vorlix {

namespace {

// The red wavy underline of word processors.
QTextCharFormat UnderlineFormat() {
  QTextCharFormat format;
  format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  format.setUnderlineColor(Qt::red);
  return format;
}

// Whether a character ends the search for a word's bounds: a space, a
// control character, a line break. Neither a word nor a placeholder (but
// "% d") holds one.
bool Bound(QChar c) { return c.unicode() <= 0x20 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// The characters of the document as bytes of the code page, one byte per
// UTF-16 unit, so that positions stay the same; a character the code page
// lacks is a separator.
std::string AsBytes(const QString& text, const TCodePage& codePage) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    const auto byte = c.unicode() ? codePage.FromUnicode(c.unicode()) : std::nullopt;
    bytes += byte && *byte >= 0x20 ? static_cast<char>(*byte) : '\x01';
  }
  return bytes;
}

}  // namespace

TMemoSpelling::TMemoSpelling(QPlainTextEdit* memo, const TCodePage& codePage,
                             std::optional<std::vector<std::filesystem::path>> folders)
    : memo_(memo), codePage_(codePage), folders_(std::move(folders)) {
  connect(memo_->document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { Recheck(position, position + added); });
  connect(memo_, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (dy != 0) ShowVisible();
  });
}

TMemoSpelling::~TMemoSpelling() {
  if (loading_.joinable()) loading_.join();
}

void TMemoSpelling::SetLanguage(const std::string& code) {
  ++generation_;
  speller_.reset();
  Clear();
  if (loading_.joinable()) loading_.join();
  if (code.empty()) return;
  const int generation = generation_;
  const auto folders = folders_ ? *folders_ : spelling::DictionaryFolders();
  loading_ = std::thread([this, generation, code, folders] {
    std::shared_ptr<spelling::TSpeller> speller;
    try {
      speller = std::make_shared<spelling::TSpeller>(spelling::FindDictionaryFor(code, folders));
    } catch (...) {
      // No dictionary, or one that cannot be used: the memo stays as it is.
    }
    QMetaObject::invokeMethod(this, [this, generation, speller] { Arrived(generation, speller); }, Qt::QueuedConnection);
  });
}

void TMemoSpelling::Arrived(int generation, std::shared_ptr<spelling::TSpeller> speller) {
  if (generation != generation_) return;
  speller_ = std::move(speller);
  if (speller_) Recheck(0, memo_->document()->characterCount());
  emit LanguageReady();
}

void TMemoSpelling::Clear() {
  underlined_.clear();
  memo_->setExtraSelections({});
}

void TMemoSpelling::ShowVisible() {
  const QRect view = memo_->viewport()->rect();
  // A line above and below, so that nothing is missing while the view moves.
  const int first = std::max(0, memo_->cursorForPosition(view.topLeft()).block().previous().position());
  const QTextBlock lastBlock = memo_->cursorForPosition(view.bottomRight()).block();
  const QTextBlock after = lastBlock.next().isValid() ? lastBlock.next() : lastBlock;
  const int last = after.position() + after.length();
  const auto from = std::lower_bound(underlined_.begin(), underlined_.end(), first,
                                     [](const QTextEdit::ExtraSelection& s, int at) { return s.cursor.selectionEnd() < at; });
  QList<QTextEdit::ExtraSelection> shown;
  for (auto it = from; it != underlined_.end() && it->cursor.selectionStart() <= last; ++it) shown.push_back(*it);
  memo_->setExtraSelections(shown);
}

QList<QTextEdit::ExtraSelection> TMemoSpelling::Underlined() const { return underlined_; }

void TMemoSpelling::Recheck(int from, int to) {
  if (!speller_) return;
  QTextDocument* doc = memo_->document();
  const int end = std::max(0, doc->characterCount() - 1);  // the last is the document's closing separator
  from = std::clamp(from, 0, end);
  to = std::clamp(to, from, end);
  // Out to the bounds about the change: only there can a word have changed;
  // past those a placeholder may reach ("% d"), when a '%' stands within
  // its length before them.
  // Whether the bound at `at` belongs to a placeholder that starts before it.
  const int reach = static_cast<int>(spelling::MaxPlaceholderBytes);
  const auto inPlaceholder = [&](int at) {
    const int lo = std::max(0, at - reach);
    QTextCursor around(doc);
    around.setPosition(lo);
    around.setPosition(std::min(end, at + reach), QTextCursor::KeepAnchor);
    const QString piece = around.selectedText();
    return piece.contains(QLatin1Char('%')) &&
           spelling::InPlaceholder(AsBytes(piece, codePage_), static_cast<std::size_t>(at - lo));
  };
  for (;;) {
    while (from > 0 && !Bound(doc->characterAt(from - 1))) --from;
    if (from == 0 || !inPlaceholder(from - 1)) break;
    --from;
  }
  for (;;) {
    while (to < end && !Bound(doc->characterAt(to))) ++to;
    if (to >= end || !inPlaceholder(to)) break;
    ++to;
  }
  // The underlines there go (the document's cursors have followed the
  // edit already); those of words the edit deleted are empty.
  underlined_.erase(std::remove_if(underlined_.begin(), underlined_.end(),
                                   [&](const QTextEdit::ExtraSelection& s) {
                                     return !s.cursor.hasSelection() ||
                                            (s.cursor.selectionEnd() >= from && s.cursor.selectionStart() <= to);
                                   }),
                    underlined_.end());
  QTextCursor piece(doc);
  piece.setPosition(from);
  piece.setPosition(to, QTextCursor::KeepAnchor);
  const std::string bytes = AsBytes(piece.selectedText(), codePage_);
  QList<QTextEdit::ExtraSelection> found;
  for (const auto& w : spelling::WordsOf(bytes, codePage_)) {
    if (speller_->Knows(std::string_view(bytes).substr(w.Start, w.Length), codePage_)) continue;
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(doc);
    s.cursor.setPosition(from + static_cast<int>(w.Start));
    s.cursor.setPosition(from + static_cast<int>(w.Start + w.Length), QTextCursor::KeepAnchor);
    s.format = UnderlineFormat();
    found.push_back(s);
  }
  // In the order of the document: those before the change, the new, those after.
  const auto after = std::find_if(underlined_.begin(), underlined_.end(),
                                  [&](const QTextEdit::ExtraSelection& s) { return s.cursor.selectionStart() > to; });
  const auto at = after - underlined_.begin();
  for (qsizetype k = 0; k < found.size(); ++k) underlined_.insert(at + k, found[k]);
  ShowVisible();
}

void TMemoSpelling::AddSuggestions(QMenu* menu, int at) {
  if (!speller_) return;
  const auto word = std::find_if(underlined_.begin(), underlined_.end(), [&](const QTextEdit::ExtraSelection& s) {
    return s.cursor.selectionStart() <= at && at <= s.cursor.selectionEnd();
  });
  if (word == underlined_.end()) return;
  const QTextCursor cursor = word->cursor;
  const auto bytes = FromDisplay(cursor.selectedText(), codePage_);
  QAction* const first = menu->actions().value(0);
  const auto suggestions = bytes ? speller_->Suggestions(*bytes, codePage_) : std::vector<std::string>();
  for (const auto& s : suggestions) {
    auto* action = new QAction(ToDisplay(s, codePage_), menu);
    const QString replacement = ToDisplay(s, codePage_);
    connect(action, &QAction::triggered, this, [cursor, replacement] {
      QTextCursor edit = cursor;
      edit.insertText(replacement);
    });
    menu->insertAction(first, action);
  }
  if (suggestions.empty()) {
    auto* none = new QAction(QStringLiteral("Keine Vorschläge"), menu);
    none->setEnabled(false);
    menu->insertAction(first, none);
  }
  menu->insertSeparator(first);
}

}  // namespace vorlix
