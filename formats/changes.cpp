/*
 * Turns the records of an exchange file into changes and applies them to a loaded language table.
 * ChangesFromRecords reads the header and converts each record to the code page; ApplyChanges then
 * runs the whole list through FindChangeProblems before it touches a text, so one bad change
 * leaves the table as it was. Changes name entries by file position, which FileOrder translates
 * into the slot in Texts. Where a change records its start, MatchesStart and StartRecord tell
 * whether the file, the game or both have moved away from it.
 */
#include "formats/changes.h"

#include "formats/placederror.h"
#include "formats/startrecord.h"
#include "formats/workbook.h"
#include "codepage/codepage.h"

namespace vorlix::formats {

// Gives the character in German quotation marks with its code point name, or the name alone where
// quotes would seem empty: a space (0x20) falls under the first test. Surrogates and values above
// 0x10FFFF leave here too, so they never reach the UTF-8 encoder.
std::string ShownCharacter(char32_t cp) {
  // Nothing to see: controls, the C1 range, spaces and marks of zero width, surrogates.
  const bool invisible = cp < 0x21 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || (cp >= 0x2000 && cp <= 0x200F) ||
                         (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF ||
                         cp > 0x10FFFF;
  if (invisible) return CodePointName(cp);
  std::string utf8;
  AppendCodePointUtf8(utf8, cp);
  return "\xE2\x80\x9E" + utf8 + "\xE2\x80\x9C (" + CodePointName(cp) + ")";
}

namespace {

// The text in `codePage`, or nothing and the facts of why not in `why`.
std::optional<std::string> ToCodePage(const std::string& utf8, TFormatErrorFacts& why, const TCodePage& codePage) {
  TEncodeFailure failure;
  if (auto bytes = codePage.FromUtf8(utf8, &failure)) return bytes;
  // Broken UTF-8 is tested first, so a code point of 0 is reported as a zero character only when
  // the input itself was decodable.
  why.Kind = failure.BrokenUtf8          ? TFormatErrorKind::TextNotUtf8
             : failure.CodePoint == 0 ? TFormatErrorKind::TextZeroCharacter
                                      : TFormatErrorKind::TextUnrepresentable;
  why.CodePoint = failure.CodePoint;
  why.Other = codePage.Name();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ToCodePage(const std::string& utf8, std::string& why, const TCodePage& codePage) {
  TFormatErrorFacts facts;
  if (auto bytes = ToCodePage(utf8, facts, codePage)) return bytes;
  why = FormatErrorText(facts);
  return std::nullopt;
}

// The raising variant for callers with a line number. The helper overwrites only kind, code point
// and code page name, so the line put into the facts here is still there when they are thrown.
std::string ToCodePage(const std::string& utf8, int line, const TCodePage& codePage) {
  TFormatErrorFacts facts = FormatFacts(TFormatErrorKind::Text, line);
  if (auto bytes = ToCodePage(utf8, facts, codePage)) return *bytes;
  throw EPlacedError(std::move(facts));
}

namespace {

// Digits only, so signs and blanks are refused while "007" gives 7. The limit of nine digits keeps
// the value at 999999999 or less, which std::stoi can hold in a 32-bit int.
std::optional<int> ParseIndex(const std::string& field) {
  if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(field);
}

bool HasCrLf(std::string_view text) { return text.find("\r\n") != std::string_view::npos; }

std::string CellName(int column, int row) { return column < 0 ? std::string() : ColumnName(column) + std::to_string(row); }

}  // namespace

std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, TImportProblems& problems,
                                        TRecordPlaces places, const TCodePage& codePage) {
  if (records.empty()) {
    problems.Add(1, "die Kopfzeile fehlt");
    return {};
  }
  const auto& header = records[0].Fields;
  int colIndex = -1, colKey = -1, colText = -1, colStart = -1;
  // Columns may stand in any order; if a name occurs twice, the last one counts. Names must match
  // exactly, including case.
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
    // Every later access uses a column number taken from the header, so a record of another length
    // must be left out before its fields are indexed.
    if (rec.Fields.size() != header.size()) {
      problem(-1, std::to_string(rec.Fields.size()) + " Felder statt " + std::to_string(header.size()));
      continue;
    }
    TChange c;
    c.Line = rec.Line;
    // The key as the file gives it names the entry in every problem of the record.
    const std::string fileKey = colKey >= 0 ? rec.Fields[colKey] : std::string();
    const auto index = ParseIndex(rec.Fields[colIndex]);
    if (!index) {
      problem(colIndex, "\"" + rec.Fields[colIndex] + "\" ist kein Index", std::nullopt, fileKey);
      continue;
    }
    c.Index = *index;
    // From here on a fault only clears this flag instead of ending the record, so a bad key, text
    // and start in one record are all reported together.
    bool good = true;
    std::string why;
    if (colKey >= 0) {
      if (auto key = ToCodePage(rec.Fields[colKey], why, codePage)) c.Key = std::move(*key);
      else problem(colKey, why, c.Index, fileKey), good = false;
    }
    if (auto text = ToCodePage(rec.Fields[colText], why, codePage)) c.Text = std::move(*text);
    else problem(colText, why, c.Index, fileKey), good = false;
    // An empty start cell counts as no recorded start, and the change is later applied as given.
    if (colStart >= 0 && !rec.Fields[colStart].empty()) {
      if (IsStartRecord(rec.Fields[colStart])) c.Start = rec.Fields[colStart];
      else problem(colStart, BadStartText(rec.Fields[colStart]), c.Index, fileKey), good = false;
    }
    if (cells) {
      c.IndexColumn = colIndex;
      c.KeyColumn = colKey;
    }
    if (good) changes.push_back(std::move(c));
  }
  return changes;
}

// Collects first and raises at the end, so the error covers every bad record and no partial list
// is returned.
std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, const TCodePage& codePage) {
  TImportProblems problems;
  auto changes = ChangesFromRecords(records, problems, TRecordPlaces::Lines, codePage);
  problems.RaiseIfAny();
  return changes;
}

void FindChangeProblems(const TTextTable& table, const std::vector<TChange>& changes, TImportProblems& problems) {
  const std::vector<int> slotOf = table.FileOrder();
  std::vector<int> seenAt(table.TextCount, 0);
  for (const auto& c : changes) {
    const auto fileKey = [&c] { return c.Key ? Cp1252ToUtf8(*c.Key) : std::string(); };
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
                        Cp1252ToUtf8(table.Texts[slot].Key) + "\")"});
  }
}

std::size_t FindBareLf(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return k;
  return std::string_view::npos;
}

// A majority vote over texts, not over single breaks: a text with any bare LF counts as bare even
// if it also has CR LF, and one without breaks does not vote. Three against two gives true, a tie
// gives false.
bool BreaksWithCrLf(const TTextTable& table) {
  int crLf = 0, bare = 0;
  for (int s = 0; s < table.TextCount; ++s) {
    const std::string_view text = table.Texts[s].Text;
    if (HasBareLf(text)) ++bare;
    else if (HasCrLf(text)) ++crLf;
  }
  return crLf > bare;
}

// The first of these that has a break serves as model: the entry's current text, then the
// reference. A model with any bare LF leaves the text alone; without a model, `languageCrLf`
// decides. For example, "a\nb" over a current "x\r\ny" becomes "a\r\nb".
std::string RestoreBreaks(std::string text, std::string_view current, std::string_view reference, bool& restored,
                          bool languageCrLf) {
  restored = false;
  // Only a text broken by bare LF alone: one CR LF in it says the breaks were meant as given.
  if (text.find('\n') == std::string::npos || HasCrLf(text)) return text;
  const bool currentBreaks = current.find('\n') != std::string_view::npos;
  const bool referenceBreaks = reference.find('\n') != std::string_view::npos;
  if (currentBreaks || referenceBreaks) {
    const std::string_view model = currentBreaks ? current : reference;
    if (!HasCrLf(model) || HasBareLf(model)) return text;
  } else if (!languageCrLf) {
    return text;
  }
  std::string out;
  out.reserve(text.size() + 16);
  // Each LF here is known to be bare, since a text with any CR LF was returned above; no CR can be
  // doubled.
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  restored = true;
  return out;
}

TApplied ApplyChanges(TTextTable& table, const std::vector<TChange>& changes, const TTextTable* reference,
                      TConflictRule rule) {
  {
    TImportProblems problems;
    FindChangeProblems(table, changes, problems);
    problems.NameKeys(table);
    problems.RaiseIfAny();
  }
  const std::vector<int> slotOf = table.FileOrder();
  // A reference language of another keys file has no same entries to go by.
  const bool useReference = reference && reference->TextCount == table.TextCount;
  const std::vector<int> refSlotOf = useReference ? reference->FileOrder() : std::vector<int>();
  // Taken before the loop, so that texts replaced along the way cannot sway the vote for later
  // ones.
  const bool languageCrLf = BreaksWithCrLf(table);
  TApplied applied;
  for (const auto& c : changes) {
    auto& text = table.Texts[slotOf[c.Index]].Text;
    if (c.Start) {
      ++applied.Recorded;
      // Left as exported: whatever the game holds now stays.
      if (MatchesStart(c.Text, *c.Start)) {
        // The file's text was not edited, so a game text that no longer fits the record means only
        // the game changed.
        if (StartRecord(text) != *c.Start) ++applied.Kept;
        continue;
      }
    } else {
      ++applied.WithoutStart;
    }
    const std::string_view ref = useReference ? std::string_view(reference->Texts[refSlotOf[c.Index]].Text) : "";
    bool restored = false;
    const std::string wanted = RestoreBreaks(c.Text, text, ref, restored, languageCrLf);
    if (restored) ++applied.BreaksRestored;
    // Compared after the breaks are restored, so a text that differed only in its line breaks is
    // no change. It also ends the case where file and game arrived at the same text, which is
    // therefore no conflict.
    if (std::string_view(text) == wanted) continue;
    // The file's text is known to differ from the start here, so a game text that differs too
    // means both sides changed. With start A, game B and file C, the conflict is listed under
    // every rule, but only Theirs goes on to write C; Refuse and Ours both keep B.
    if (c.Start && StartRecord(text) != *c.Start) {
      applied.Conflicts.push_back({c.Line, c.Index, *c.Start, text, wanted});
      if (rule != TConflictRule::Theirs) continue;
    }
    // The old text is moved out before the new one is assigned, so Replaced holds what is needed
    // to go back.
    applied.Replaced.push_back({c.Index, std::move(text)});
    text = wanted;
    ++applied.Changed;
  }
  return applied;
}

}  // namespace vorlix::formats
