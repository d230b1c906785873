#pragma once
// XLIFF 1.2 for CAT tools (OmegaT, translate-toolkit, Trados, memoQ): one
// trans-unit per entry, found again by its id.

#include "codepage/codepage.h"
#include "exchange/changes.h"
#include "exchange/exportextras.h"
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
// size-unit="char" and a note. Each unit records the language, the code
// page and the text it starts from in a note from="developer"
// ("vorlix-start: GER 1252 RECORD"), which translate-toolkit and OmegaT keep. Control bytes are written as in PO (control
// pictures); a text whose breaks are all CR LF is written with LF, any
// other CR as &#13;, so that an import gets back every byte. Keys and
// texts are turned from `codePage` into UTF-8.
std::string BuildXliff(const TTextTable& table, const std::string& code, const TTextTable* source,
                       const std::string& sourceCode, const TCodePage& codePage, const TExportExtras& extras = {});

struct TXliffChanges {
  std::vector<TChange> Changes;  // Line: the trans-unit's
  int Untranslated = 0;  // units without a target, an empty one, or the source unchanged and not done
  int NotDone = 0;       // with onlyTranslated: units whose state says they are not done
  std::string Language;  // the language its units record (Windows-1252), or ""
};

// The changes an XLIFF document asks for, every unit found by its id (or,
// in a file through translate-toolkit's PO, by its location, else its
// source); a resname must be the entry's key. Keys and texts are turned
// into `codePage`. Raises EPlacedError with the line, also for a unit that
// records another code page than `codePage`.
TXliffChanges ReadXliffChanges(std::string_view bytes, const TTextTable& table, bool onlyTranslated,
                               const TCodePage& codePage);

// Text and attribute values for XML, UTF-8 in and out.
void AppendXmlText(std::string& out, std::string_view utf8);
void AppendXmlAttribute(std::string& out, std::string_view utf8);

}  // namespace vorlix::formats
