#pragma once
// Texts to put into a loaded language, from whatever file they came.

#include "codepage/codepage.h"
#include "exchange/importproblems.h"
#include "textutil/linebreaks.h"
#include "exchange/tocodepage.h"
#include "text/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

struct TChange {
  int Line = 0;                    // where the change stands in its file (a workbook's row)
  int Index = 0;                   // the entry's position in the game's files
  std::optional<std::string> Key;  // when given, must be the entry's key (in the code page of the run)
  std::string Text;                // in the code page of the run
  std::optional<std::string> Start;  // the record of the text the file started from (startrecord.h), when it has one
  // In a workbook, the columns of the entry's index and key cells (Line is
  // their row), for naming the cell of a problem; -1 elsewhere.
  int IndexColumn = -1, KeyColumn = -1;
};

// One record of a CSV file or one row of a workbook, every field UTF-8 text.
struct TRecord {
  int Line = 0;  // where the record begins, counted from 1
  std::vector<std::string> Fields;
};

// How the records of a file are placed: by line (CSV) or by cell (a workbook's rows).
enum class TRecordPlaces { Lines, Cells };

// The changes a table of records asks for: a header naming "index", "text"
// and optionally "key" and "start" (other columns are ignored), then one
// record per change, its key and text turned into `codePage`. Every bad record is added to `problems` (with its line,
// or its cell) and left out.
std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, TImportProblems& problems,
                                        TRecordPlaces places, const TCodePage& codePage);
// The same, raising EImportProblems that lists every bad record.
std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, const TCodePage& codePage);

// Adds a problem for every change whose index is out of range or given
// before, or whose key does not match the entry's.
void FindChangeProblems(const TTextTable& table, const std::vector<TChange>& changes, TImportProblems& problems,
                        const TCodePage& codePage);

}  // namespace vorlix::formats
