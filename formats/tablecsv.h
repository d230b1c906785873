#pragma once
// The table's entries as the CSV that export and diff write and import reads.

#include "formats/exportextras.h"
#include "text/table.h"

#include <ostream>
#include <vector>

namespace vorlix::formats {

// The header "index,key,text", then one record per slot; for spreadsheets
// (`excel`) with byte-order mark and ';'. The context languages of `extras`
// follow as columns named by their codes, which import ignores. Written
// record by record: the whole text is never held at once.
void WriteCsv(std::ostream& to, const TTextTable& table, const std::vector<int>& slots, bool excel,
              const TExportExtras& extras = {});

}  // namespace vorlix::formats
