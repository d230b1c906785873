#pragma once
// The table's entries as the CSV that export and diff write and import reads.

#include "codepage/codepage.h"
#include "exchange/exportextras.h"
#include "text/table.h"

#include <ostream>
#include <vector>

namespace vorlix::formats {

// The header "index,key,text", then the context languages of `extras` as
// columns named by their codes, which import ignores, then "start"; one
// record per slot; for spreadsheets (`excel`) with byte-order mark and ';';
// keys and texts turned from `codePage` into UTF-8. "start" records the text
// each entry starts from (startrecord.h): its text in `start`, the same
// entries in file order (`table` itself for an export; the other game for a
// patch, which starts from that game's texts). Written record by record: the
// whole text is never held at once.
void WriteCsv(std::ostream& to, const TTextTable& table, const std::vector<int>& slots, bool excel,
              const TTextTable& start, const TCodePage& codePage, const TExportExtras& extras = {});

}  // namespace vorlix::formats
