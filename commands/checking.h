#pragma once
// The check of a game's text files: what would break the game, found in the
// keys file and in each language's two files through the checked view of a
// table file, and the hints for translators against the reference language.
// It only finds: the facts it returns are shown by the caller, as lines or
// as JSON.

#include "codepage/codepage.h"
#include "codepage/languagecodepages.h"
#include "commands/entrychecks.h"
#include "commands/glossary.h"
#include "commands/fontchecks.h"
#include "fonts/finding.h"
#include "commands/hints.h"
#include "commands/spellingcheck.h"
#include "files/errors.h"
#include "textutil/undefinedbytes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

struct TCheckProblem {
  enum TKind {
    Unreadable,           // a file cannot be read at all
    DamagedTable,         // its offset table cannot be read
    CountsDiffer,         // two files of a language (or a language and the keys) differ in their number of entries
    UnsettledSave,        // a save a kill cut short cannot be settled
    ReferenceUnreadable,  // the reference language named cannot be read
    InvalidCode,          // a language code that could name a file outside the Text folder
    OffsetIntoTable,      // an entry's offset points into the offset table
    OffsetOutsideFile,    // ... past the end of the file
    Unterminated,         // its string does not end before the end of the file
    OffsetOutsideTexts,   // a wide entry's offset lies outside the texts
    WideDiffers,          // the wide text is not the 8-bit text widened
    WideIsUnicode,        // the wide file holds the texts as UTF-16 of a code page, as another tool writes it
    DuplicateKey,         // a key named twice in the keys file
    Text,                 // a text the game would show wrong (entrychecks.h)
  };
  TKind Kind = Text;
  std::string Language;                 // in the code page of names; "DBG" for the keys file
  std::optional<int> Index;             // the entry's file position; nothing for a whole file
  std::string Key;                      // as the keys file holds it; "" where it is unknown or empty
  std::optional<std::int64_t> Offset;   // the offset in the file the problem is at, where it names one
  // What the kind says, where it needs it:
  std::string File;                     // the file concerned as messages name it ("text.GER", UTF-8)
  std::string OtherFile;                // CountsDiffer, WideDiffers, WideIsUnicode: the file it is held against
  std::string Path;                     // Unreadable: the path it was read by
  std::optional<TErrorFacts> Fault;     // what reading found: Unreadable, DamagedTable, UnsettledSave,
                                        // OffsetOutsideFile, Unterminated
  int Count = 0;                        // CountsDiffer: the entries of File; WideIsUnicode: the entries concerned
  int Expected = 0;                     // CountsDiffer: the entries of OtherFile
  std::optional<int> Position;          // WideDiffers: the character that differs, from 1; none when the text has no end
  unsigned Unit = 0;                    // WideDiffers: the unit there, 0 for the text's end
  unsigned Wanted = 0;                  // ... and the 8-bit text's byte widened
  std::string CodePage;                 // WideIsUnicode: the code page the wide texts are written in
  int FirstIndex = 0;                   // DuplicateKey: the entry that names the key first
  TTextProblem TextProblem;             // Text: what is wrong with it
};

// What is wrong, in German (UTF-8), without the language and entry it concerns.
std::string CheckProblemText(const TCheckProblem& problem);

// The hints of one language, with its texts by file position.
struct TLanguageHints {
  std::string Code;
  THints Hints;
  std::vector<std::optional<std::string>> Texts;
  TCodePage CodePage = TCodePage::Windows1252();  // the one its texts are in
};

// The words of one language its dictionary does not know.
struct TLanguageSpelling {
  std::string Code;
  std::string Dictionary;  // its name, "de_DE"
  std::vector<TSpellingHint> Hints;
};

// The entries of one language that lack a glossary term's translation.
struct TLanguageGlossary {
  std::string Code;
  std::vector<TGlossaryHint> Hints;
};

// The bytes of one language its code page leaves undefined.
struct TLanguageUndefined {
  std::string Code;
  std::vector<TUndefinedByte> Bytes;
  TCodePage CodePage = TCodePage::Windows1252();  // the one that leaves them undefined
};

// What the game's fonts say of one language's texts.
struct TLanguageFontHints {
  std::string Code;
  std::vector<TGlyphHint> Glyphs;  // no font has the character first, then those some fonts lack
  std::vector<TWidthHint> Widths;
  int Count() const { return static_cast<int>(Glyphs.size() + Widths.size()); }
};

struct TCheckRequest {
  explicit TCheckRequest(const TLanguageCodePages& codePages) : CodePages(codePages) {}
  // The code page of each language: undefined bytes are found in it, and
  // the wide file is compared with the texts in it.
  TLanguageCodePages CodePages;
  std::string InstallDir;
  std::vector<std::string> Codes;  // the languages to check (in the code page of names)
  std::string ReferenceCode;       // the reference language; "" for none
  bool ReferenceNamed = false;     // named by the user: that it cannot be read is a problem
  double MaxLengthRatio = DefaultMaxLengthRatio;
  // With the spelling check: the dictionary of each language to check, by
  // its code as named; a language without one is not spelt.
  std::map<std::string, spelling::TSpeller*> Spellers;
  // With a glossary: its terms, held against the reference (nullptr: none).
  const std::vector<TGlossaryTerm>* Glossary = nullptr;
  const fonts::TFontSet* Fonts = nullptr;  // the game's fonts; none: nothing checked against fonts
};

struct TCheckResult {
  std::vector<TCheckProblem> Problems;              // in the order they were found
  std::vector<std::optional<std::string>> Keys;     // by file position, as far as they could be read
  bool Compared = false;                            // the reference could be read: ReferenceTexts hold it
  std::vector<std::optional<std::string>> ReferenceTexts;
  TCodePage ReferenceCodePage = TCodePage::Windows1252();  // the one ReferenceTexts are in
  std::vector<TLanguageHints> Hints;                // languages with hints only
  std::vector<TLanguageUndefined> Undefined;        // languages with undefined bytes only
  std::vector<TLanguageSpelling> Spelling;          // every language spelt, with or without hints
  std::vector<TLanguageGlossary> Glossary;          // languages with glossary hints only
  std::vector<TLanguageFontHints> FontHints;        // languages with hints of the fonts only
  int HintCount() const;
};

// The key of entry `i` as far as the keys file could be read; "" where it is
// unknown or empty.
std::string KeyOf(const std::vector<std::optional<std::string>>& keys, int i);

// Checks the keys file, then each language of the request. A save a kill
// cut short is settled first, as every load settles it. Every other file is
// opened for reading only. Raises nothing for damaged files: they are what
// the problems say.
TCheckResult CheckGame(const TCheckRequest& request);

}  // namespace vorlix::formats
