#pragma once
// `check`: what formats/checking.h finds in the keys file and in each
// language's two files, shown as lines for people or as JSON for scripts.

#include "install/installation.h"
#include "codepage/codepage.h"
#include "commands/checking.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::cli {

struct TCheckOptions {
  std::vector<std::string> Codes;  // empty: every language of the game
  std::string Source;              // reference language; empty: ENG when the game has it
  double MaxLengthRatio = formats::DefaultMaxLengthRatio;  // longer than this many times its reference: a hint
  bool Strict = false;             // hints count as problems
  std::string Format;              // "" or "text": lines for people; "json": one document for scripts
  bool Spelling = false;           // the words each language's dictionary does not know, as hints
  std::string Dictionary;          // NAME or FILE.dic (UTF-8) instead of the language's own; implies Spelling
  std::string Words;               // the team's own words, a file (UTF-8); implies Spelling
};

// Prints the hints under their heading "Hinweise (verglichen mit REF):",
// the texts and keys by file position.
void PrintHints(const std::vector<formats::TLanguageHints>& all, const std::string& refCode,
                const std::vector<std::optional<std::string>>& refTexts,
                const std::vector<std::optional<std::string>>& keys, double ratio, const TCodePage& codePage,
                std::ostream& out);

// Prints one line per problem, "CODE index key: what" ("CODE index: what"
// where the key is unknown or empty, "CODE: what" for a whole file; the keys
// file is "DBG"); then, under their own heading, the hints for translators
// (formats/hints.h) against the reference language; then a summary. Returns
// ExitDone when no problem was found, ExitProblemsFound otherwise; hints
// count as problems only when Strict. Texts are shown in `codePage`, the
// code page of the run. Every file is opened for reading only (a save a
// kill cut short is settled first, as every load settles it).
int CmdCheck(const TGame& game, const TCheckOptions& opt, const TCodePage& codePage, std::ostream& out);

}  // namespace vorlix::cli
