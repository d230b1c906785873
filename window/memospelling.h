#pragma once
// The spelling of memText: the words the open language's dictionary does
// not know get the red wavy underline word processors draw, as the user
// types, and the memo's context menu offers up to five suggestions at its
// top. The underlines are extra selections over the document, never a
// change of it: the text, its undo history and "Übernehmen" stay as they
// were. After a keystroke only the words about the change are looked at;
// the dictionary is read on a thread of its own, and until it is there (or
// when the language has none) nothing is underlined and nothing is said.
// The memo is given only the underlines in its view, again as it scrolls.

#include "codepage/codepage.h"

#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QMenu;
class QTextCursor;

namespace vorlix {

namespace spelling {
class TSpeller;
}

class TMemoSpelling : public QObject {
  Q_OBJECT

public:
  // `folders`: where dictionaries are looked for; the system's when nothing.
  TMemoSpelling(QPlainTextEdit* memo, const TCodePage& codePage,
                std::optional<std::vector<std::filesystem::path>> folders = std::nullopt);
  ~TMemoSpelling() override;

  // The dictionary of the language `code` (ASCII, "GER"), read on a thread;
  // "" for none. Underlines go until the new one is there.
  void SetLanguage(const std::string& code);
  // Whether a dictionary is there now (for tests: it comes on its own time).
  bool Ready() const { return speller_ != nullptr; }
  // The underlined words, in the order of the document.
  QList<QTextEdit::ExtraSelection> Underlined() const;

  // Puts the suggestions for the underlined word at `at` (a position in the
  // document) at the top of `menu`, with a separator below; nothing when
  // no word is underlined there. Choosing one replaces the word, as typing it would.
  void AddSuggestions(QMenu* menu, int at);

signals:
  // A dictionary has arrived (or none will), for tests.
  void LanguageReady();

private:
  void Arrived(int generation, std::shared_ptr<spelling::TSpeller> speller);
  // Looks again at the words that touch positions `from` to `to`.
  void Recheck(int from, int to);
  void Clear();
  // Hands the memo the underlines it shows now: those in its view. Qt
  // measures every extra selection it is given, so a long text with
  // thousands of unknown words would cost that per keystroke.
  void ShowVisible();

  QPlainTextEdit* memo_;
  TCodePage codePage_;
  std::optional<std::vector<std::filesystem::path>> folders_;
  std::shared_ptr<spelling::TSpeller> speller_;
  int generation_ = 0;
  std::thread loading_;
  QList<QTextEdit::ExtraSelection> underlined_;
};

}  // namespace vorlix
