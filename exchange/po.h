#pragma once
// gettext PO files for translation editors (Poedit, Lokalize, Weblate),
// read and written by the gettext library itself, on Windows too (built
// for it by scripts/build-windows-libs.sh).

#include "codepage/codepage.h"
#include "exchange/changes.h"
#include "exchange/exportextras.h"
#include "text/table.h"

#include <string>
#include <vector>

namespace vorlix::formats {

// A PO file of `table` in file order. Each message's context is the entry's
// name (EntryNames), its msgstr the text in `code`. With a source table the
// msgid is that language's text; without one the file is a template: msgid
// is the text in `code` and msgstr is empty. Texts are turned from
// `codePage` into UTF-8, and the header records it (X-Vorlix-Codepage). A message whose msgid holds
// printf placeholders, all of them valid in C, is marked c-format, so that
// translation editors and msgfmt --check-format compare them. The header
// carries every field msgfmt -c asks for; its date is SOURCE_DATE_EPOCH
// when that is set, else now. Extracted comments carry the context
// languages of `extras` ("#. ITA: …", breaks as \r and \n) and the budget;
// only the entries it includes are written. A translation (not a template)
// records in each message the text it starts from, an extracted comment
// "vorlix-start: …". A text that is the same as the source's gets an empty
// msgstr, as one still to translate.
std::string BuildPo(const TTextTable& table, const std::string& code, const TTextTable* source,
                    const std::string& sourceCode, const TCodePage& codePage, const TExportExtras& extras = {});

// A text for a comment line of PO: ToPoText with CR, LF and backslash as the
// escapes the messages show.
std::string PoCommentText(std::string_view bytes, const TCodePage& codePage);

struct TPoChanges {
  std::vector<TChange> Changes;  // one per translated message, Line where it stands
  int Untranslated = 0;          // messages with an empty msgstr, left alone
  int Fuzzy = 0;                 // messages marked fuzzy, left alone
  std::string Language;          // the language its header records (X-Vorlix-Language, Windows-1252), or ""
  TImportProblems Problems;      // messages that cannot be imported, left out of Changes
};

// The changes the bytes of a PO file ask for (read once, as a pipe can only
// be). Raises EPlacedError naming the line of a damaged file, a zero byte
// in a text, or a header that records another code page; a message naming
// an unknown entry or holding a text `codePage` cannot hold is added to
// Problems.
TPoChanges ReadPoChanges(const std::string& bytes, const TTextTable& table, const TCodePage& codePage);

// A text of the game as PO holds it, and back. Control bytes other than
// TAB, LF and CR become the Unicode control pictures U+2401..U+241F: PO
// cannot hold byte 0x04 at all, and translation editors mangle the others.
// No Windows code page has control pictures, so the mapping loses nothing.
std::string ToPoText(std::string_view bytes, const TCodePage& codePage);
std::string FromPoText(const std::string& utf8, int line, const TCodePage& codePage);

// The language a PO header records, in the code page of names: X-Vorlix-Language, unless
// it is the template's own (the same as X-Vorlix-Source-Language: a
// translation begun from a template keeps the template's header). "" when
// there is none.
std::string RecordedLanguage(const std::string& header);

// The language tag of a game code for the PO header: "de" for GER, else
// the code in lower case.
std::string LanguageTag(const std::string& code);

}  // namespace vorlix::formats
