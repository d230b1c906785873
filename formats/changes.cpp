#include "formats/changes.h"

#include "formats/placederror.h"
#include "codepage/codepage.h"

namespace vorlix::formats {

std::string ToCodePage(const std::string& utf8, int line, const TCodePage& codePage) {
  TEncodeFailure failure;
  if (auto bytes = codePage.FromUtf8(utf8, &failure)) return *bytes;
  if (failure.BrokenUtf8) throw EPlacedError("ungültiges UTF-8", line);
  if (failure.CodePoint == 0) throw EPlacedError("das Zeichen U+0000 ist in einem Text nicht erlaubt", line);
  throw EPlacedError("das Zeichen " + CodePointName(failure.CodePoint) + " lässt sich in " + codePage.Name() + " nicht darstellen",
                     line);
}

namespace {

int ParseIndex(const std::string& field, int line) {
  if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos)
    throw EPlacedError("\"" + field + "\" ist kein Index", line);
  return std::stoi(field);
}

bool HasCrLf(std::string_view text) { return text.find("\r\n") != std::string_view::npos; }

}  // namespace

std::vector<TChange> ChangesFromRecords(const std::vector<TRecord>& records, const TCodePage& codePage) {
  if (records.empty()) throw EPlacedError("die Kopfzeile fehlt", 1);
  const auto& header = records[0].Fields;
  int colIndex = -1, colKey = -1, colText = -1;
  for (int c = 0; c < static_cast<int>(header.size()); ++c) {
    if (header[c] == "index") colIndex = c;
    if (header[c] == "key") colKey = c;
    if (header[c] == "text") colText = c;
  }
  if (colIndex < 0 || colText < 0)
    throw EPlacedError("die Kopfzeile muss die Spalten \"index\" und \"text\" nennen", records[0].Line);
  std::vector<TChange> changes;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& rec = records[r];
    if (rec.Fields.size() != header.size())
      throw EPlacedError(std::to_string(rec.Fields.size()) + " Felder statt " + std::to_string(header.size()),
                         rec.Line);
    TChange c;
    c.Line = rec.Line;
    c.Index = ParseIndex(rec.Fields[colIndex], rec.Line);
    if (colKey >= 0) c.Key = ToCodePage(rec.Fields[colKey], rec.Line, codePage);
    c.Text = ToCodePage(rec.Fields[colText], rec.Line, codePage);
    changes.push_back(std::move(c));
  }
  return changes;
}

std::size_t FindBareLf(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return k;
  return std::string_view::npos;
}

std::string RestoreBreaks(std::string text, std::string_view current, std::string_view reference, bool& restored) {
  restored = false;
  // Only a text broken by bare LF alone: one CR LF in it says the breaks were meant as given.
  if (text.find('\n') == std::string::npos || HasCrLf(text)) return text;
  const bool currentBreaks = current.find('\n') != std::string_view::npos;
  const std::string_view model = currentBreaks ? current : reference;
  if (!HasCrLf(model) || HasBareLf(model)) return text;
  std::string out;
  out.reserve(text.size() + 16);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  restored = true;
  return out;
}

TApplied ApplyChanges(TTextTable& table, const std::vector<TChange>& changes, const TTextTable* reference) {
  const std::vector<int> slotOf = table.FileOrder();
  std::vector<int> seenAt(table.TextCount, 0);
  for (const auto& c : changes) {
    if (c.Index < 0 || c.Index >= table.TextCount)
      throw EPlacedError("Index " + std::to_string(c.Index) + " gibt es nicht (die Sprache hat " +
                             std::to_string(table.TextCount) + " Einträge)",
                         c.Line);
    if (seenAt[c.Index])
      throw EPlacedError("Index " + std::to_string(c.Index) + " steht schon in Zeile " + std::to_string(seenAt[c.Index]),
                         c.Line);
    seenAt[c.Index] = c.Line;
    const int slot = slotOf[c.Index];
    if (c.Key && *c.Key != std::string_view(table.Texts[slot].Key))
      throw EPlacedError("Schlüssel \"" + Cp1252ToUtf8(*c.Key) + "\" passt nicht zu Index " + std::to_string(c.Index) +
                             " (dort steht \"" + Cp1252ToUtf8(table.Texts[slot].Key) + "\")",
                         c.Line);
  }
  // A reference language of another keys file has no same entries to go by.
  const bool useReference = reference && reference->TextCount == table.TextCount;
  const std::vector<int> refSlotOf = useReference ? reference->FileOrder() : std::vector<int>();
  TApplied applied;
  for (const auto& c : changes) {
    auto& text = table.Texts[slotOf[c.Index]].Text;
    const std::string_view ref = useReference ? std::string_view(reference->Texts[refSlotOf[c.Index]].Text) : "";
    bool restored = false;
    const std::string wanted = RestoreBreaks(c.Text, text, ref, restored);
    if (restored) ++applied.BreaksRestored;
    if (std::string_view(text) != wanted) {
      applied.Replaced.push_back({c.Index, std::move(text)});
      text = wanted;
      ++applied.Changed;
    }
  }
  return applied;
}

}  // namespace vorlix::formats
