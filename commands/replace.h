#pragma once
// Search and replace in every text of one language, as the workbench's
// `replace` does: literal or ECMAScript regular expression, case ignored as
// the run's code page has its letters (Ą and ą, Й and й) and \w and \b
// knowing them, limited to keys of one beginning (a-z and A-Z alike).

#include "codepage/codepage.h"
#include "commands/applychanges.h"
#include "commands/importing.h"
#include "text/table.h"

#include <string>

namespace vorlix::formats {

struct TReplaceRequest {
  explicit TReplaceRequest(const TCodePage& codePage) : CodePage(codePage) {}
  TCodePage CodePage;       // the language's own: its texts are in it
  std::string Search;       // UTF-8, as typed; "\n" stands for the entry's line break
  std::string Replacement;  // UTF-8; with Regex, $1 … $9, $& and $$ as ECMAScript has them
  bool Regex = false;
  bool IgnoreCase = false;
  std::string KeyPrefix;  // UTF-8; empty: every entry
};

// Replaces every occurrence in `table` and returns what changed, in file
// order. Raises EPlacedError (no line) for a search the code page cannot
// hold or a bad regular expression, and for a result past the file's limits
// or one the code page cannot hold, naming the entry; nothing is changed then.
TApplied ReplaceInTexts(TTextTable& table, const TReplaceRequest& request);

// The language loaded for saving with ReplaceInTexts applied: SaveImport
// saves it, with the same guard against changes made elsewhere.
TImport ReadReplace(const std::string& installDir, const std::string& code, const TReplaceRequest& request);

}  // namespace vorlix::formats
