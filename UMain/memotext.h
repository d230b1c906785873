#pragma once
// memText's text as the bytes of a table entry. The memo keeps every line
// break as its own block separator and its plain text turns U+00A0 into a
// space; so the bytes of each break a text was shown with are kept here,
// the user's edits are followed as they happen, and the text is read back
// with its no-break spaces. A text applied unchanged gives the bytes it was
// shown with; an edit changes only what was typed or deleted, and a break
// the user types is CR LF.

#include <QMetaObject>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;

namespace vorlix {

class TMemoText {
public:
  explicit TMemoText(QPlainTextEdit* memo);
  ~TMemoText();
  TMemoText(const TMemoText&) = delete;
  TMemoText& operator=(const TMemoText&) = delete;

  // Puts a text's bytes into the memo (a change of its content, as any).
  void Show(std::string_view bytes);
  // The bytes of what the memo holds now; nothing when it holds a character
  // Windows-1252 lacks.
  std::optional<std::string> Read() const;

private:
  void Follow(int position);

  QPlainTextEdit* memo_;
  QMetaObject::Connection follow_;
  bool showing_ = false;
  QString seen_;                     // the document's characters as last seen
  std::vector<std::string> breaks_;  // the bytes of each block separator in seen_, in order
};

}  // namespace vorlix
