#pragma once
// XLIFF 1.2 for CAT tools (OmegaT, translate-toolkit, Trados, memoQ): one
// trans-unit per entry, found again by its id.

#include "formats/changes.h"
#include "formats/exportextras.h"
#include "text/table.h"

#include <string>
#include <string_view>

namespace vorlix::formats {

// An XLIFF 1.2 document of `table` in file order. Each trans-unit's id is
// the entry's name (EntryNames), its resname the key; <source> is the text
// in `source` (the language's own text without one), <target> the text in
// `code` — or, where that is empty, the source text, since CAT tools pass
// over a unit with an empty target. The state is "needs-translation" where
// the text is empty or equal to the source, else "translated" (and
// approved, which translate-toolkit goes by). Context
// languages become <note from="CODE">, a budget maxwidth with
// size-unit="char" and a note. Control bytes are written as in PO (control
// pictures); a text whose breaks are all CR LF is written with LF, any
// other CR as &#13;, so that an import gets back every byte.
std::string BuildXliff(const TTextTable& table, const std::string& code, const TTextTable* source,
                       const std::string& sourceCode, const TExportExtras& extras = {});

struct TXliffChanges {
  std::vector<TChange> Changes;  // Line: the trans-unit's
  int Untranslated = 0;  // units without a target, an empty one, or the source unchanged and not done
  int NotDone = 0;       // with onlyTranslated: units whose state says they are not done
};

// The changes an XLIFF document asks for, every unit found by its id; a
// resname must be the entry's key. Raises EPlacedError with the line.
TXliffChanges ReadXliffChanges(std::string_view bytes, const TTextTable& table, bool onlyTranslated);

// Text and attribute values for XML, UTF-8 in and out.
void AppendXmlText(std::string& out, std::string_view utf8);
void AppendXmlAttribute(std::string& out, std::string_view utf8);

}  // namespace vorlix::formats
