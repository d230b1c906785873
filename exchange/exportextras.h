#pragma once
// What an export may carry beside each text for the translator: the same
// entry in other languages of the game, its length budget, and the choice
// of entries still to be done. Import never reads any of it back.

#include "codepage/codepage.h"
#include "text/table.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

// How long a text may be where the game shows it (commands/budgets.h
// measures it from the game's other languages).
struct TBudget {
  long long Lines = 1;       // lines of the longest text in lines
  long long Characters = 0;  // characters (CharacterCount) of the longest text in characters
  // Where the game's fonts were found: the widest line in pixels, in the font
  // that gives the widest (its place, UTF-8); 0 without.
  long long Pixels = 0;
  std::string PixelFont;
};

// "Länge: höchstens 42 Zeichen, 1 Zeile" as exports write it beside a text,
// with ", 180 px in FONT" where a pixel budget was measured.
std::string BudgetText(const TBudget& budget);

struct TContextLanguage {
  std::string Code;  // in the code page of names
  const TTextTable* Table = nullptr;
  std::vector<int> SlotOf;  // its FileOrder; empty for a table of another entry count
  TCodePage CodePage = TCodePage::Windows1252();  // the one its texts are in
};

// A context language for an export of `entries` entries, its texts in `codePage`.
TContextLanguage ContextLanguage(const std::string& code, const TTextTable& table, int entries,
                                 const TCodePage& codePage);

struct TExportExtras {
  std::vector<TContextLanguage> Context;
  std::vector<TBudget> Budgets;  // per file position; empty: none
  std::vector<bool> Included;    // per file position; empty: every entry
  // The code page of the source table's texts, where the reference language
  // has its own; nothing: the same as the language's.
  std::optional<TCodePage> SourceCodePage;
  TCodePage SourceCodePageOr(const TCodePage& own) const { return SourceCodePage.value_or(own); }
  // Per file position: the glossary's terms its reference holds, a note
  // for the translator (UTF-8, "" for none); empty: no glossary.
  std::vector<std::string> Glossary;
  const std::string& GlossaryOf(int index) const {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(Glossary.size()) ? Glossary[index] : none;
  }
  bool Includes(int index) const { return Included.empty() || Included[index]; }
};

// The text of a context language for file position `index` ("" where its
// table has another entry count).
std::string ContextText(const TContextLanguage& language, int index);

// Per file position: whether the entry is still to be translated, its text
// empty or the same as the reference's (without a reference: empty).
std::vector<bool> UntranslatedEntries(const TTextTable& table, const TTextTable* reference);

}  // namespace vorlix::formats
