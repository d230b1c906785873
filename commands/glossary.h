#pragma once
// The team's glossary (check --glossary FILE): a CSV file (UTF-8) or a
// workbook with the columns "term" and "translation", optionally "note".
// An entry whose reference text holds a term (as a word, case ignored) but
// whose translation lacks the term's translation is hinted. A stranger's
// file like every other: read within bounds, refused early in German.

#include "codepage/codepage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// At most this many terms; more is no glossary a team keeps by hand.
inline constexpr int MaxGlossaryTerms = 20000;

struct TGlossaryTerm {
  int Line = 0;                      // its record's line (CSV) or row (workbook)
  std::string Term, Translation;     // in the run's code page
  std::string Note;                  // UTF-8, may be empty
};

enum class TGlossaryKind { Csv, Xlsx, Ods };

// The kind by the file's ending (.xlsx, .ods; anything else CSV).
TGlossaryKind GlossaryKindOf(std::string_view path);

// The terms of a glossary's bytes; `file` names it in errors. Raises
// EPlacedError (with the line) for a file without the two columns, a term
// or translation the code page cannot hold, too many terms, and whatever
// its CSV or workbook reader refuses.
std::vector<TGlossaryTerm> ParseGlossary(std::string_view bytes, TGlossaryKind kind, const std::string& file,
                                         const TCodePage& codePage);

// The terms a reference text holds as words (case ignored), in the
// glossary's order, found through their first words.
class TGlossaryIndex {
public:
  TGlossaryIndex(const std::vector<TGlossaryTerm>& terms, const TCodePage& codePage);
  std::vector<const TGlossaryTerm*> TermsIn(std::string_view reference) const;
  // The folded translation of a term of this index (one of the vector it was made of).
  const std::string& FoldedTranslation(const TGlossaryTerm* term) const;

private:
  struct TFolded {
    const TGlossaryTerm* Term;
    std::string Term8, Translation8;
  };
  TCodePage codePage_;
  std::vector<TFolded> folded_;
  std::vector<std::pair<std::string, std::vector<int>>> byFirstWord_;  // sorted by the word
};

// "Glossar: police = Polizei (Marke); career = Laufbahn", UTF-8, for an
// export's note; "" without terms.
std::string GlossaryNote(const std::vector<const TGlossaryTerm*>& terms, const TCodePage& codePage);

struct TGlossaryHint {
  int Index = 0;                 // the entry's file position
  const TGlossaryTerm* Term = nullptr;
};

// The entries of `texts` (by file position) whose `reference` text holds a
// term as a word, case ignored, while the text does not hold the term's
// translation (case ignored). Empty and unreadable texts are left out.
std::vector<TGlossaryHint> FindGlossaryHints(const std::vector<std::optional<std::string>>& texts,
                                             const std::vector<std::optional<std::string>>& reference,
                                             const std::vector<TGlossaryTerm>& terms, const TCodePage& codePage);

}  // namespace vorlix::formats
