#include "exchange/xliff.h"

#include "exchange/entrynames.h"
#include "exchange/filelanguage.h"
#include "exchange/recordedcodepage.h"
#include "exchange/startrecord.h"
#include "textutil/pictures.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "exchange/po.h"
#include "exchange/xliffreader.h"
#include "codepage/codepage.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace vorlix::formats {

void AppendXmlText(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;  // a literal CR would become LF on reading
      default: out += c;
    }
  }
}

void AppendXmlAttribute(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // A reader turns these into spaces in an attribute unless they are references.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
}

namespace {

bool AllBreaksCrLf(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')) return false;
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return false;
  }
  return true;
}

// A game text as an element's content.
void AppendGameText(std::string& out, std::string_view bytes, const TCodePage& codePage) {
  std::string utf8 = ToPoText(bytes, codePage);
  if (AllBreaksCrLf(utf8)) std::erase(utf8, '\r');
  AppendXmlText(out, utf8);
}

// XLIFF's states of a unit that is not finished.
bool IsDone(const std::optional<std::string>& state) {
  if (!state) return true;
  static const std::array<std::string_view, 3> done = {"translated", "signed-off", "final"};
  for (const auto d : done)
    if (*state == d) return true;
  return false;
}

// The record of a unit: the language, the code page and the text it was
// exported with, "vorlix-start: GER 1252 bcdfghjk". A note of the
// developer's, since translate-toolkit keeps those through its PO (as an
// extracted comment) and OmegaT keeps every note.
std::string UnitRecord(const std::string& code, const TCodePage& codePage, std::string_view text) {
  std::string record(StartCommentPrefix);
  if (IsRecordableCode(code)) record += Cp1252ToUtf8(code) + " ";
  return record + std::to_string(codePage.Number()) + " " + StartRecord(text);
}

struct TUnitRecord {
  std::string Language;  // Windows-1252; empty: not recorded
  std::string CodePage;  // as written; empty: not recorded
  std::string Start;     // empty: not recorded
  bool Malformed = false;
};

TUnitRecord ParseUnitRecord(const std::vector<std::string>& notes) {
  TUnitRecord r;
  for (const auto& note : notes) {
    const std::string line = StartInComments(note);
    if (line.empty()) continue;
    std::vector<std::string> words;
    for (std::size_t k = 0; k < line.size();) {
      const auto end = std::min(line.find(' ', k), line.size());
      if (end > k) words.push_back(line.substr(k, end - k));
      k = end + 1;
    }
    if (words.empty() || words.size() > 3 || !IsStartRecord(words.back())) {
      r.Malformed = true;
      r.Start = line;
      return r;
    }
    r.Start = words.back();
    if (words.size() >= 2) r.CodePage = words[words.size() - 2];
    if (words.size() == 3 && IsRecordableCode(words[0])) r.Language = words[0];
    return r;
  }
  return r;
}

}  // namespace

std::string BuildXliff(const TTextTable& table, const std::string& code, const TTextTable* source,
                       const std::string& sourceCode, const TCodePage& codePage, const TExportExtras& extras) {
  const bool ownSource = source == nullptr || source->TextCount != table.TextCount;
  const std::vector<int> slotOf = table.FileOrder();
  const std::vector<int> sourceSlotOf = ownSource ? std::vector<int>() : source->FileOrder();
  const std::vector<std::string> names = EntryNames(table);
  const TCodePage sourcePage = ownSource ? codePage : extras.SourceCodePageOr(codePage);
  std::string out;
  out.reserve(static_cast<std::size_t>(table.TextCount) * 160);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n";
  out += "<file original=\"";
  AppendXmlAttribute(out, Cp1252ToUtf8("text." + code));
  out += "\" datatype=\"plaintext\" source-language=\"";
  AppendXmlAttribute(out, LanguageTag(ownSource ? code : sourceCode));
  out += "\" target-language=\"";
  AppendXmlAttribute(out, LanguageTag(code));
  out += "\">\n<header><tool tool-id=\"vorlix-cli\" tool-name=\"vorlix-cli\"/></header>\n<body>\n";
  for (int i = 0; i < table.TextCount; ++i) {
    if (!extras.Includes(i)) continue;
    const TText& entry = table.Texts[slotOf[i]];
    const std::string& text = entry.Text;
    const std::string& sourceText = ownSource ? text : source->Texts[sourceSlotOf[i]].Text;
    const bool open = text.empty() || text == sourceText;
    out += "<trans-unit id=\"";
    AppendXmlAttribute(out, ToPoText(names[i], TCodePage::Windows1252()));
    out += "\" resname=\"";
    AppendXmlAttribute(out, ToPoText(entry.Key, codePage));
    // translate-toolkit takes every unit that is not approved for fuzzy.
    out += open ? "\" approved=\"no\"" : "\" approved=\"yes\"";
    // One maxwidth a unit: in pixels where the fonts measured it, the characters then in the note.
    if (!extras.Budgets.empty() && extras.Budgets[i].Pixels > 0)
      out += " maxwidth=\"" + std::to_string(extras.Budgets[i].Pixels) + "\" size-unit=\"pixel\"";
    else if (!extras.Budgets.empty())
      out += " maxwidth=\"" + std::to_string(extras.Budgets[i].Characters) + "\" size-unit=\"char\"";
    out += " xml:space=\"preserve\">\n<source>";
    AppendGameText(out, sourceText, sourcePage);
    out += "</source>\n<target state=\"";
    out += open ? "needs-translation" : "translated";
    out += "\">";
    AppendGameText(out, text.empty() ? sourceText : text, text.empty() ? sourcePage : codePage);
    out += "</target>\n";
    for (const auto& c : extras.Context) {
      out += "<note from=\"";
      AppendXmlAttribute(out, Cp1252ToUtf8(c.Code));
      out += "\">";
      AppendGameText(out, ContextText(c, i), c.CodePage);
      out += "</note>\n";
    }
    if (!extras.Budgets.empty()) {
      out += "<note from=\"vorlix-cli\">";
      AppendXmlText(out, BudgetText(extras.Budgets[i]));
      out += "</note>\n";
    }
    if (!extras.GlossaryOf(i).empty()) {
      out += "<note from=\"glossary\">";
      AppendXmlText(out, extras.GlossaryOf(i));
      out += "</note>\n";
    }
    out += "<note from=\"developer\">";
    AppendXmlText(out, UnitRecord(code, codePage, text));
    out += "</note>\n";
    out += "</trans-unit>\n";
  }
  out += "</body>\n</file>\n</xliff>\n";
  return out;
}

TXliffChanges ReadXliffChanges(std::string_view bytes, const TTextTable& table, bool onlyTranslated,
                               const TCodePage& codePage) {
  const std::vector<TXliffUnit> units = ParseXliffUnits(bytes);
  const std::map<std::string, int> indexByName = EntryIndexByName(table);
  // translate-toolkit's po2xliff numbers its units and keeps the entry's
  // name (our id, which xliff2po made the PO reference) as the location;
  // xliff2po drops the reference of a unit whose id is the same as its
  // source, so there the source is the name.
  const bool throughPo = std::any_of(units.begin(), units.end(), [](const TXliffUnit& u) { return u.Location.has_value(); });
  TXliffChanges result;
  for (const auto& u : units) {
    // po2xliff adds the header of the PO file it came through as a unit of its own.
    if (u.Restype == "x-gettext-domain-header") continue;
    const std::optional<std::string> id = u.Location ? u.Location : throughPo ? std::optional(u.Source) : u.Id;
    if (!id) throw EPlacedError(FormatFacts(TFormatErrorKind::UnitWithoutId, u.Line));
    // Names are the program's own, in Windows-1252 as in PO.
    const std::optional<std::string> name = Utf8ToCp1252(FromControlPictures(*id, false));
    const auto found = name ? indexByName.find(*name) : indexByName.end();
    if (found == indexByName.end()) {
      TFormatErrorFacts f = FormatFacts(TFormatErrorKind::UnknownEntry, u.Line);
      f.Key = u.Location || !throughPo ? *id : u.Id.value_or(*id);
      throw EPlacedError(std::move(f));
    }
    const TUnitRecord record = ParseUnitRecord(u.DeveloperNotes);
    if (record.Malformed) {
      TFormatErrorFacts f = BadStartFacts(record.Start);
      if (u.Line > 0) f.Line = u.Line;
      throw EPlacedError(std::move(f));
    }
    try {
      RefuseOtherCodePage(record.CodePage, codePage);
    } catch (const EPlacedError& e) {
      TFormatErrorFacts f = e.Facts();
      f.Line = u.Line;
      throw EPlacedError(std::move(f));
    }
    if (result.Language.empty()) result.Language = record.Language;
    if (!u.Target || u.Target->empty() || (*u.Target == u.Source && !IsDone(u.State))) {
      ++result.Untranslated;
      continue;
    }
    if (onlyTranslated && !IsDone(u.State)) {
      ++result.NotDone;
      continue;
    }
    TChange change;
    change.Line = u.Line;
    change.Index = found->second;
    if (u.Resname) change.Key = FromPoText(*u.Resname, u.Line, codePage);
    change.Text = FromPoText(*u.Target, u.Line, codePage);
    if (!record.Start.empty()) change.Start = record.Start;
    result.Changes.push_back(std::move(change));
  }
  return result;
}

}  // namespace vorlix::formats
