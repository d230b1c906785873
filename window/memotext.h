#pragma once
// memText's text as the bytes of a table entry. The memo keeps every line
// break as its own block separator and its plain text turns U+00A0 into a
// space; so the bytes of each break a text was shown with are kept here,
// the user's edits are followed as they happen, and the text is read back
// with its no-break spaces. A text applied unchanged gives the bytes it was
// shown with; an edit changes only what was typed, pasted or deleted, and a
// break the user types or pastes is CR LF. Undo and redo bring back the
// breaks of the state they return to, and a text that reads as it was shown
// (a line cut and pasted back, say) is the bytes it was shown with.

#include "codepage/codepage.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QContextMenuEvent;
class QMenu;
class QMimeData;

namespace vorlix {

// The memo control: copying, cutting and dragging keep no-break spaces,
// which Qt's plain text would turn into spaces.
class TMemoEdit : public QPlainTextEdit {
public:
  using QPlainTextEdit::QPlainTextEdit;

  // What the context menu gets at its top, for the document position
  // clicked (the spelling's suggestions); the standard menu alone without.
  std::function<void(QMenu*, int)> ExtendMenu;

protected:
  QMimeData* createMimeDataFromSelection() const override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class TMemoText {
public:
  // Texts are shown and read in `codePage`.
  TMemoText(QPlainTextEdit* memo, const TCodePage& codePage);
  ~TMemoText();
  TMemoText(const TMemoText&) = delete;
  TMemoText& operator=(const TMemoText&) = delete;

  // Puts a text's bytes into the memo (a change of its content, as any).
  void Show(std::string_view bytes);
  // The bytes of what the memo holds now; nothing when it holds a character
  // the code page lacks.
  std::optional<std::string> Read() const;

private:
  // The document's characters and the bytes of each block separator in them, in order.
  struct TState {
    QString Text;
    std::vector<std::string> Breaks;
  };

  void Follow(int position);

  QPlainTextEdit* memo_;
  TCodePage codePage_;
  QMetaObject::Connection follow_;
  bool showing_ = false;
  TState seen_;                 // as last seen
  TState shown_;                // as Show put it
  std::vector<TState> undone_;  // by the document's undo position: the state there
};

}  // namespace vorlix
