#pragma once
// Search and replace in every text of one language, as the workbench's
// `replace` does: literal or ECMAScript regular expression, the program's
// case rule (a-z folded to A-Z), limited to keys of one beginning.

#include "formats/changes.h"
#include "formats/importing.h"
#include "text/table.h"

#include <string>

namespace vorlix::formats {

struct TReplaceRequest {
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
