/*
 * Turns parsed records into changes, then checks those changes against a loaded table. The first
 * stage needs no table: it finds columns by header name, converts key and text to the code page
 * and drops records that fail. The second stage takes what is left and looks at index range,
 * repeats and keys, only adding problems and leaving the changes as they are. Both stages write to
 * the problem list the caller passes, so one run can report the faults of both.
 */
#include "exchange/changes.h"

#include "textutil/pictures.h"
#include "exchange/startrecord.h"
#include "exchange/tocodepage.h"
#include "exchange/cells.h"
#include "codepage/codepage.h"

namespace vorlix::formats {

namespace {

std::optional<int> ParseIndex(const std::string& field) {
  // At most nine digits keeps the value below the limit of a 32-bit int, so stoi cannot throw. A
  // sign or blank fails too, while "007" reads as 7.
  if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(field);
}

}  // namespace

std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, TImportProblems& problems,
                                        TRecordPlaces places, const TCodePage& codePage) {
  if (records.empty()) {
    problems.Add(1, "die Kopfzeile fehlt");
    return {};
  }
  const auto& header = records[0].Fields;
  int colIndex = -1, colKey = -1, colText = -1, colStart = -1;
  // A name that occurs twice in the header takes its last column.
  for (int c = 0; c < static_cast<int>(header.size()); ++c) {
    if (header[c] == "index") colIndex = c;
    if (header[c] == "key") colKey = c;
    if (header[c] == "text") colText = c;
    if (header[c] == StartColumn) colStart = c;
  }
  if (colIndex < 0 || colText < 0) {
    problems.Add(records[0].Line, "die Kopfzeile muss die Spalten \"index\" und \"text\" nennen");
    return {};
  }
  const bool cells = places == TRecordPlaces::Cells;
  std::vector<TChange> changes;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& rec = records[r];
    const auto problem = [&](int column, std::string text, std::optional<int> index = std::nullopt, std::string key = {}) {
      problems.Add({rec.Line, cells ? CellName(column, rec.Line) : std::string(), index, std::move(key), std::move(text)});
    };
    // The column numbers come from the header, so a record of another length must leave here
    // before any field is read by them. Column -1 yields an empty cell name.
    if (rec.Fields.size() != header.size()) {
      problem(-1, std::to_string(rec.Fields.size()) + " Felder statt " + std::to_string(header.size()));
      continue;
    }
    TChange c;
    c.Line = rec.Line;
    // The key as the file gives it names the entry in every problem of the record.
    const std::string fileKey = colKey >= 0 ? WithControlPictures(rec.Fields[colKey]) : std::string();
    const auto index = ParseIndex(rec.Fields[colIndex]);
    if (!index) {
      problem(colIndex, "\"" + rec.Fields[colIndex] + "\" ist kein Index", std::nullopt, fileKey);
      continue;
    }
    c.Index = *index;
    // A bad key does not end the record: text and start are still checked, so one pass reports all
    // three.
    bool good = true;
    std::string why;
    if (colKey >= 0) {
      if (auto key = ToCodePage(rec.Fields[colKey], why, codePage)) c.Key = std::move(*key);
      else problem(colKey, why, c.Index, fileKey), good = false;
    }
    if (auto text = ToCodePage(rec.Fields[colText], why, codePage)) c.Text = std::move(*text);
    else problem(colText, why, c.Index, fileKey), good = false;
    // An empty start field counts as no start record, not as a bad one.
    if (colStart >= 0 && !rec.Fields[colStart].empty()) {
      if (IsStartRecord(rec.Fields[colStart])) c.Start = rec.Fields[colStart];
      else problem(colStart, BadStartText(rec.Fields[colStart]), c.Index, fileKey), good = false;
    }
    // For CSV both columns stay -1, which makes CellName return "" in FindChangeProblems.
    if (cells) {
      c.IndexColumn = colIndex;
      c.KeyColumn = colKey;
    }
    if (good) changes.push_back(std::move(c));
  }
  return changes;
}

std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, const TCodePage& codePage) {
  TImportProblems problems;
  auto changes = ChangesFromRecords(records, problems, TRecordPlaces::Lines, codePage);
  problems.RaiseIfAny();
  return changes;
}

void FindChangeProblems(const TTextTable& table, const std::vector<TChange>& changes, TImportProblems& problems,
                        const TCodePage& codePage) {
  const std::vector<int> slotOf = table.FileOrder();
  // Holds the line that first named each index; 0 means not yet seen, as lines count from 1.
  std::vector<int> seenAt(table.TextCount, 0);
  for (const auto& c : changes) {
    const auto fileKey = [&] { return c.Key ? ShownKey(*c.Key, codePage) : std::string(); };
    // Must come before seenAt and slotOf are indexed below.
    if (c.Index < 0 || c.Index >= table.TextCount) {
      problems.Add({c.Line, CellName(c.IndexColumn, c.Line), std::nullopt, fileKey(),
                    "Index " + std::to_string(c.Index) + " gibt es nicht (die Sprache hat " +
                        std::to_string(table.TextCount) + " Einträge)"});
      continue;
    }
    if (seenAt[c.Index]) {
      problems.Add({c.Line, CellName(c.IndexColumn, c.Line), c.Index, {},
                    "Index " + std::to_string(c.Index) + " steht schon in Zeile " + std::to_string(seenAt[c.Index])});
      continue;
    }
    seenAt[c.Index] = c.Line;
    const int slot = slotOf[c.Index];
    if (c.Key && *c.Key != std::string_view(table.Texts[slot].Key))
      problems.Add({c.Line, CellName(c.KeyColumn, c.Line), std::nullopt, {},
                    "Schlüssel \"" + fileKey() + "\" passt nicht zu Index " + std::to_string(c.Index) + " (dort steht \"" +
                        ShownKey(table.Texts[slot].Key, codePage) + "\")"});
  }
}

}  // namespace vorlix::formats
