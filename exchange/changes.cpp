#include "exchange/changes.h"

#include "textutil/pictures.h"
#include "exchange/startrecord.h"
#include "exchange/tocodepage.h"
#include "exchange/cells.h"
#include "codepage/codepage.h"

namespace vorlix::formats {

namespace {

std::optional<int> ParseIndex(const std::string& field) {
  if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(field);
}

}  // namespace

std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, TImportProblems& problems,
                                        TRecordPlaces places, const TCodePage& codePage) {
  if (records.empty()) {
    problems.Add(1, FormatFacts(TFormatErrorKind::HeaderMissing));
    return {};
  }
  const auto& header = records[0].Fields;
  int colIndex = -1, colKey = -1, colText = -1, colStart = -1;
  for (int c = 0; c < static_cast<int>(header.size()); ++c) {
    if (header[c] == "index") colIndex = c;
    if (header[c] == "key") colKey = c;
    if (header[c] == "text") colText = c;
    if (header[c] == StartColumn) colStart = c;
  }
  if (colIndex < 0 || colText < 0) {
    problems.Add(records[0].Line, FormatFacts(TFormatErrorKind::HeaderWithoutColumns));
    return {};
  }
  const bool cells = places == TRecordPlaces::Cells;
  std::vector<TChange> changes;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& rec = records[r];
    const auto problem = [&](int column, TFormatErrorFacts facts, std::optional<int> index = std::nullopt,
                             std::string key = {}) {
      problems.Add({rec.Line, cells ? CellName(column, rec.Line) : std::string(), index, std::move(key), std::move(facts)});
    };
    if (rec.Fields.size() != header.size()) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::FieldCount);
      f.Value = static_cast<std::int64_t>(rec.Fields.size());
      f.Found = static_cast<std::int64_t>(header.size());
      problem(-1, std::move(f));
      continue;
    }
    TChange c;
    c.Line = rec.Line;
    // The key as the file gives it names the entry in every problem of the record.
    const std::string fileKey = colKey >= 0 ? WithControlPictures(rec.Fields[colKey]) : std::string();
    const auto index = ParseIndex(rec.Fields[colIndex]);
    if (!index) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::NotAnIndex);
      f.Detail = rec.Fields[colIndex];
      problem(colIndex, std::move(f), std::nullopt, fileKey);
      continue;
    }
    c.Index = *index;
    bool good = true;
    TFormatErrorFacts why;
    if (colKey >= 0) {
      if (auto key = ToCodePage(rec.Fields[colKey], why, codePage)) c.Key = std::move(*key);
      else problem(colKey, why, c.Index, fileKey), good = false;
    }
    if (auto text = ToCodePage(rec.Fields[colText], why, codePage)) c.Text = std::move(*text);
    else problem(colText, why, c.Index, fileKey), good = false;
    if (colStart >= 0 && !rec.Fields[colStart].empty()) {
      if (IsStartRecord(rec.Fields[colStart])) c.Start = rec.Fields[colStart];
      else problem(colStart, BadStartFacts(rec.Fields[colStart]), c.Index, fileKey), good = false;
    }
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
  std::vector<int> seenAt(table.TextCount, 0);
  for (const auto& c : changes) {
    const auto fileKey = [&] { return c.Key ? ShownKey(*c.Key, codePage) : std::string(); };
    // Each problem of a change names its index.
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::NoSuchIndex);
    f.Entry = c.Index;
    if (c.Index < 0 || c.Index >= table.TextCount) {
      f.Limit = table.TextCount;
      problems.Add({c.Line, CellName(c.IndexColumn, c.Line), std::nullopt, fileKey(), std::move(f)});
      continue;
    }
    if (seenAt[c.Index]) {
      f.Kind = TFormatErrorKind::IndexTwice;
      f.Value = seenAt[c.Index];
      problems.Add({c.Line, CellName(c.IndexColumn, c.Line), c.Index, {}, std::move(f)});
      continue;
    }
    seenAt[c.Index] = c.Line;
    const int slot = slotOf[c.Index];
    if (c.Key && *c.Key != std::string_view(table.Texts[slot].Key)) {
      f.Kind = TFormatErrorKind::KeyMismatch;
      f.Key = fileKey();
      f.Other = ShownKey(table.Texts[slot].Key, codePage);
      problems.Add({c.Line, CellName(c.KeyColumn, c.Line), std::nullopt, {}, std::move(f)});
    }
  }
}

}  // namespace vorlix::formats
