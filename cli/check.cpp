#include "cli/check.h"

#include "cli/clierror.h"
#include "cli/commands.h"
#include "formats/changes.h"
#include "formats/entrychecks.h"
#include "formats/hints.h"
#include "formats/undefinedbytes.h"
#include "formats/json.h"
#include "formats/pictures.h"
#include "formats/po.h"
#include "codepage/codepage.h"
#include "install/installation.h"
#include "install/paths.h"
#include "text/errors.h"
#include "text/reader.h"
#include "text/tablefile.h"
#include "text/writer.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace vorlix::cli {

namespace {

// A file's 32-bit word as it stands in the file: 0xffffffff, not a negative number.
std::string Hex(std::int64_t value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%0*llx", digits, static_cast<unsigned long long>(static_cast<std::uint32_t>(value)));
  return buf;
}

// One problem or hint as JSON; no index for a whole file, no key where it is unknown or empty.
std::string JsonItem(const std::string& kind, const std::string& code, std::optional<int> index, const std::string& key,
                     const std::string& message) {
  formats::TJsonObject o;
  o.Add("kind", kind).Add("language", Cp1252ToUtf8(code));
  if (index) o.Add("index", *index);
  else o.AddNull("index");
  if (key.empty()) o.AddNull("key");
  else o.Add("key", Cp1252ToUtf8(key));
  return o.Add("message", message).Str();
}

class TReport {
public:
  // With `json` the problems are collected there instead of printed.
  explicit TReport(std::ostream& out, std::vector<std::string>* json = nullptr) : out_(out), json_(json) {}
  void File(const std::string& code, const std::string& what) {
    if (json_) json_->push_back(JsonItem("problem", code, std::nullopt, "", what));
    else out_ << Cp1252ToUtf8(code) << ": " << what << '\n';
    ++count_;
  }
  void Entry(const std::string& code, int index, const std::string& key, const std::string& what) {
    ++count_;
    if (json_) {
      json_->push_back(JsonItem("problem", code, index, key, what));
      return;
    }
    // An entry whose key is unknown (or empty) shows its index alone.
    out_ << Cp1252ToUtf8(code) << ' ' << index;
    if (!key.empty()) out_ << ' ' << Cp1252ToUtf8(key);
    out_ << ": " << what << '\n';
  }
  int Count() const { return count_; }

private:
  std::ostream& out_;
  std::vector<std::string>* json_;
  int count_ = 0;
};

// One offset-table file as far as it can be read: the strings that could be
// read, nothing for those that could not.
struct TReadFile {
  bool Readable = false;
  std::vector<std::optional<std::string>> Strings;
};

std::string FaultText(const TTableFault& fault, const std::string& path) {
  const TErrorFacts facts = fault.Facts(path);
  const std::string place = ErrorPlace(facts);
  return ErrorText(facts) + (place.empty() ? "" : " (" + place + ")");
}

std::optional<std::string> ReadBytes(const std::string& path, const std::string& name, const std::string& code,
                                     TReport& report) {
  try {
    return ReadGameFile(SystemFilesForReading(), path);
  } catch (const EFileError& e) {
    report.File(code, name + ": " + ErrorText(e.Facts()) + " (" + path + ")");
    return std::nullopt;
  }
}

// The entry count of a file's offset table; reports and returns nothing when
// the table is damaged.
std::optional<int> CountOf(const TTableFile& file, const std::string& path, const std::string& name,
                           const std::string& code, TReport& report) {
  const auto count = file.Count();
  if (!count) {
    report.File(code, name + ": Offset-Tabelle fehlerhaft: " + FaultText(*count.Fault, path));
    return std::nullopt;
  }
  return count.Value;
}

// An 8-bit file: its table, each string terminated inside the file and
// starting after the table. `keys` names the entries in the report.
TReadFile CheckEightBitFile(const std::string& path, const std::string& name, const std::string& code,
                            const std::vector<std::optional<std::string>>& keys, TReport& report) {
  TReadFile result;
  const auto bytes = ReadBytes(path, name, code, report);
  if (!bytes) return result;
  const TTableFile file(*bytes);
  const auto count = CountOf(file, path, name, code, report);
  if (!count) return result;
  result.Readable = true;
  const std::int64_t tableEnd = 4LL * *count;
  for (int i = 0; i < *count; ++i) {
    const std::string key = i < static_cast<int>(keys.size()) && keys[i] ? *keys[i] : std::string();
    const std::int32_t offset = file.WordAt(4LL * i, i).Value;  // inside the table, whose words are all there
    if (offset < tableEnd && offset >= 0) {
      report.Entry(code, i, key, name + ": Offset " + Hex(offset, 1) + " zeigt in die Offset-Tabelle");
      result.Strings.emplace_back();
      continue;
    }
    const auto text = file.StringAt(offset, i);
    if (text) {
      result.Strings.emplace_back(text.Value);
      continue;
    }
    const bool outside = text.Fault->What == TTableFault::OffsetOutside;
    report.Entry(code, i, key,
                 name + (outside ? ": Offset " + Hex(offset, 1) + " liegt außerhalb der Datei"
                                 : ": der Text ab Byte " + Hex(offset, 1) + " endet nicht vor dem Dateiende") +
                     " (" + ErrorText(text.Fault->Facts(path)) + ")");
    result.Strings.emplace_back();
  }
  return result;
}

// How a wide string differs from the widened 8-bit text `want`; empty when it does not.
std::string WideDifference(const TChecked<std::u16string>& wide, const std::string& want,
                           const std::string& eightBitName, std::int64_t offset) {
  const std::u16string& units = wide.Value;
  for (std::size_t k = 0; k <= units.size(); ++k) {
    if (k == units.size() && wide.Fault) break;
    const unsigned unit = k < units.size() ? units[k] : 0u;  // past the units: their zero
    const unsigned wantUnit = k < want.size() ? static_cast<unsigned char>(want[k]) : 0u;
    if (unit != wantUnit)
      return "weicht von " + eightBitName + " ab, Zeichen " + std::to_string(k + 1) + ": " +
             (unit ? Hex(unit, 4) : std::string("Textende")) + " statt " +
             (wantUnit ? Hex(wantUnit, 4) : std::string("Textende"));
  }
  if (wide.Fault) return "der Text ab Byte " + Hex(offset, 1) + " endet nicht vor dem Dateiende";
  return {};
}

// The wide twin must hold each text of the 8-bit file with every byte widened.
void CheckWideFile(const std::string& path, const std::string& name, const std::string& code,
                   const std::string& eightBitName, const TReadFile& eightBit,
                   const std::vector<std::optional<std::string>>& keys, TReport& report) {
  const auto bytes = ReadBytes(path, name, code, report);
  if (!bytes) return;
  const TTableFile file(*bytes);
  const auto count = CountOf(file, path, name, code, report);
  if (!count) return;
  const int texts = static_cast<int>(eightBit.Strings.size());
  if (*count != texts) {
    report.File(code, name + " hat " + std::to_string(*count) + " Einträge, " + eightBitName + " aber " +
                          std::to_string(texts));
    return;
  }
  for (int i = 0; i < texts; ++i) {
    if (!eightBit.Strings[i]) continue;
    const std::string key = i < static_cast<int>(keys.size()) && keys[i] ? *keys[i] : std::string();
    const std::int64_t offset = file.WordAt(4LL * i, i).Value;
    if (offset < 4LL * *count || offset >= file.Size()) {
      report.Entry(code, i, key, name + ": Offset " + Hex(offset, 1) + " liegt außerhalb der Texte");
      continue;
    }
    const std::string differs = WideDifference(file.WideStringAt(offset, i), *eightBit.Strings[i], eightBitName, offset);
    if (!differs.empty()) report.Entry(code, i, key, name + " " + differs);
  }
}

// How a hint shows a text: one line, breaks visible.
constexpr std::size_t HintChars = 60;

std::string Quoted(const std::string& text, const TCodePage& codePage) {
  return "\"" + formats::OneLineText(text, HintChars, codePage) + "\"";
}

std::string RatioText(double ratio) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", ratio);
  std::string text = buf;
  for (char& c : text)
    if (c == '.') c = ',';  // German numbers
  return text;
}

std::string GroupMessage(const formats::TConsistencyGroup& g, const std::string& ref, const TCodePage& codePage) {
  const bool oneSource = g.Kind == formats::TConsistencyGroup::OneSourceManyTranslations;
  return Quoted(g.Shared, codePage) +
         (oneSource ? " aus " + ref + " ist verschieden übersetzt" : " übersetzt verschiedene Texte aus " + ref) + " (" +
         std::to_string(g.Entries.size()) + " Einträge)";
}

std::string LengthMessage(const formats::TLengthHint& h, const std::string& ref, double ratio) {
  const std::string mine = std::to_string(h.Mine), theirs = std::to_string(h.Reference);
  switch (h.Kind) {
    case formats::TLengthHint::MoreLines: return mine + " Zeilen, in " + ref + ' ' + theirs;
    case formats::TLengthHint::Longer:
      return mine + " Zeichen, in " + ref + ' ' + theirs + " (mehr als das " + RatioText(ratio) + "-fache)";
    case formats::TLengthHint::MoreLinesThanAll: return mine + " Zeilen, in den anderen Sprachen höchstens " + theirs;
    case formats::TLengthHint::LongerThanBudget:
      return mine + " Zeichen, in den anderen Sprachen höchstens " + theirs + " (mehr als das " + RatioText(ratio) +
             "-fache)";
  }
  return {};
}

const char* LengthKind(formats::TLengthHint::TKind kind) {
  switch (kind) {
    case formats::TLengthHint::MoreLines: return "more-lines";
    case formats::TLengthHint::Longer: return "longer";
    case formats::TLengthHint::MoreLinesThanAll: return "more-lines-than-all";
    case formats::TLengthHint::LongerThanBudget: return "over-budget";
  }
  return "";
}

std::string KeyOf(const std::vector<std::optional<std::string>>& keys, int i) {
  return i < static_cast<int>(keys.size()) && keys[i] ? *keys[i] : std::string();
}

}  // namespace

void PrintHints(const std::vector<TLanguageHints>& all, const std::string& refCode,
                const std::vector<std::optional<std::string>>& refTexts,
                const std::vector<std::optional<std::string>>& keys, double ratio, const TCodePage& codePage,
                std::ostream& out) {
  const std::string ref = Cp1252ToUtf8(refCode);
  out << "Hinweise (verglichen mit " << ref << "):\n";
  for (const auto& lang : all) {
    const std::string code = Cp1252ToUtf8(lang.Code);
    const auto entry = [&](int i) {
      std::string line = code + ' ' + std::to_string(i);
      if (!KeyOf(keys, i).empty()) line += ' ' + codePage.ToUtf8(KeyOf(keys, i));
      return line;
    };
    for (const auto& g : lang.Hints.Groups) {
      const bool oneSource = g.Kind == formats::TConsistencyGroup::OneSourceManyTranslations;
      out << code << ": " << GroupMessage(g, ref, codePage) << ":\n";
      for (const int i : g.Entries)
        out << "  " << entry(i) << ": " << Quoted(oneSource ? *lang.Texts[i] : *refTexts[i], codePage) << '\n';
    }
    for (const auto& h : lang.Hints.Lengths) out << entry(h.Index) << ": " << LengthMessage(h, ref, ratio) << '\n';
  }
}

namespace {

// The hints as JSON items: a group names its first entry and lists all of them.
void HintsAsJson(const std::vector<TLanguageHints>& all, const std::string& refCode,
                 const std::vector<std::optional<std::string>>& refTexts,
                 const std::vector<std::optional<std::string>>& keys, double ratio, const TCodePage& codePage,
                 std::vector<std::string>& items) {
  const std::string ref = Cp1252ToUtf8(refCode);
  for (const auto& lang : all) {
    for (const auto& g : lang.Hints.Groups) {
      const bool oneSource = g.Kind == formats::TConsistencyGroup::OneSourceManyTranslations;
      std::vector<std::string> entries;
      for (const int i : g.Entries) {
        formats::TJsonObject e;
        e.Add("index", i);
        if (KeyOf(keys, i).empty()) e.AddNull("key");
        else e.Add("key", codePage.ToUtf8(KeyOf(keys, i)));
        entries.push_back(e.Add("text", formats::ToPoText(oneSource ? *lang.Texts[i] : *refTexts[i], codePage)).Str());
      }
      std::string item = JsonItem(oneSource ? "translated-differently" : "same-translation", lang.Code,
                                  g.Entries.front(), KeyOf(keys, g.Entries.front()), GroupMessage(g, ref, codePage));
      item.pop_back();  // the entries join the object
      items.push_back(item + ", \"entries\": " + formats::JsonArray(entries) + "}");
    }
    for (const auto& h : lang.Hints.Lengths)
      items.push_back(JsonItem(LengthKind(h.Kind), lang.Code, h.Index, KeyOf(keys, h.Index), LengthMessage(h, ref, ratio)));
  }
}

struct TLanguageUndefined {
  std::string Code;
  std::vector<formats::TUndefinedByte> Bytes;
};

std::string UndefinedMessage(const formats::TUndefinedByte& u, const TCodePage& codePage) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", u.Byte);
  return std::string("Byte ") + hex + " an Stelle " + std::to_string(u.Position) + " ist in " + codePage.Name() +
         " nicht belegt";
}

void PrintUndefined(const std::vector<TLanguageUndefined>& all, const std::vector<std::optional<std::string>>& keys,
                    const TCodePage& codePage, std::ostream& out) {
  out << "Hinweise zur Codepage " << codePage.Name() << " (Bytes, die Windows nicht belegt):\n";
  for (const auto& lang : all)
    for (const auto& u : lang.Bytes) {
      out << Cp1252ToUtf8(lang.Code) << ' ' << u.Index;
      if (!KeyOf(keys, u.Index).empty()) out << ' ' << codePage.ToUtf8(KeyOf(keys, u.Index));
      out << ": " << UndefinedMessage(u, codePage) << '\n';
    }
}

}  // namespace

int CmdCheck(const TCheckOptions& opt, const TCodePage& codePage, std::ostream& out) {
  const std::string format = LowerAscii(opt.Format);
  if (!format.empty() && format != "json" && format != "text")
    throw EUsageError(TUsageErrorKind::UnknownCheckFormat, opt.Format);
  const bool json = format == "json";
  std::vector<std::string> problemItems;
  TReport report(out, json ? &problemItems : nullptr);

  // The keys file. Its entries have no key of their own to show.
  const std::string keysPath = ToNativePath(KeysFilePath(InstallDir));
  const TReadFile keysFile = CheckEightBitFile(keysPath, "text.dbg", "DBG", {}, report);
  const auto& keys = keysFile.Strings;
  std::map<std::string, int> firstIndexOf;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    if (!keys[i]) continue;
    const auto [at, fresh] = firstIndexOf.emplace(*keys[i], i);
    if (!fresh) report.Entry("DBG", i, *keys[i], "der Schlüssel steht schon bei Index " + std::to_string(at->second));
  }

  const std::vector<std::string> codes = CodesOrAll(opt.Codes);

  // A save a kill cut short is settled first, as every load settles it: its
  // half-replaced pair is no damage of the game's files.
  const std::string refCode = ReferenceCode(opt.Source);
  std::vector<std::string> settled = codes;
  if (!refCode.empty()) settled.push_back(refCode);
  for (const auto& code : settled) {
    try {
      FinishInterruptedLanguageSave(InstallDir, code, SystemFiles());
    } catch (const EFileError& e) {
      report.File(code, "ein abgebrochenes Speichern lässt sich nicht abschließen: " + ErrorText(e.Facts()) + " (" +
                            e.Path() + ")");
    }
  }

  // The reference language, read quietly: its own problems are reported when its turn comes.
  std::optional<std::vector<std::optional<std::string>>> refTexts;
  if (!refCode.empty()) {
    std::ostream quiet(nullptr);
    TReport quietReport(quiet);
    const TReadFile ref =
        CheckEightBitFile(ToNativePath(LanguageFilePath(InstallDir, refCode)), "text." + refCode, refCode, keys,
                          quietReport);
    if (ref.Readable && ref.Strings.size() == keys.size()) refTexts = ref.Strings;
    else if (!opt.Source.empty())
      report.File(refCode, "als Vergleichssprache nicht lesbar; die Platzhalter werden nicht verglichen");
  }

  // Every language of the game, read quietly, measures the others: with three
  // or more, a text's length is held against all of them instead of the reference alone.
  std::vector<std::pair<std::string, std::vector<std::optional<std::string>>>> measures;
  if (refTexts) {
    std::ostream quiet(nullptr);
    TReport quietReport(quiet);
    std::set<std::string> seen;
    for (const auto& c : ListLanguages(InstallDir)) {
      if (!seen.insert(UpperAscii(c)).second || !IsSafeLanguageCode(c)) continue;
      TReadFile read = CheckEightBitFile(ToNativePath(LanguageFilePath(InstallDir, c)), "text." + c, c, keys, quietReport);
      if (read.Readable && read.Strings.size() == keys.size()) measures.emplace_back(UpperAscii(c), std::move(read.Strings));
    }
  }
  const bool budgets = measures.size() >= 3;

  std::vector<TLanguageHints> hints;
  std::vector<TLanguageUndefined> undefined;
  for (const auto& code : codes) {
    const std::string name = "text." + Cp1252ToUtf8(code);  // in messages, which are UTF-8
    if (!IsSafeLanguageCode(code)) {
      report.File(code, "ungültiger Sprachcode");
      continue;
    }
    const TReadFile lang = CheckEightBitFile(ToNativePath(LanguageFilePath(InstallDir, code)), name, code, keys,
                                             report);
    if (!lang.Readable) continue;
    if (keysFile.Readable && lang.Strings.size() != keys.size())
      report.File(code, name + " hat " + std::to_string(lang.Strings.size()) + " Einträge, text.dbg aber " +
                            std::to_string(keys.size()));
    CheckWideFile(ToNativePath(WideLanguageFilePath(InstallDir, code)), "unicodeText." + Cp1252ToUtf8(code), code, name, lang,
                  keys, report);
    const bool compare = refTexts && UpperAscii(code) != UpperAscii(refCode) && lang.Strings.size() == refTexts->size();
    if (compare) {
      auto found = formats::FindHints(lang.Strings, *refTexts, opt.MaxLengthRatio);
      if (budgets) {
        std::vector<const std::vector<std::optional<std::string>>*> others;
        for (const auto& [c, strings] : measures)
          if (c != UpperAscii(code)) others.push_back(&strings);
        found.Lengths = formats::FindBudgetHints(lang.Strings, others, opt.MaxLengthRatio);
      }
      if (found.Count() > 0) hints.push_back({code, std::move(found), lang.Strings});
    }
    if (auto bytes = formats::FindUndefinedBytes(lang.Strings, codePage); !bytes.empty())
      undefined.push_back({code, std::move(bytes)});
    for (int i = 0; i < static_cast<int>(lang.Strings.size()); ++i) {
      if (!lang.Strings[i]) continue;
      const std::string key = i < static_cast<int>(keys.size()) && keys[i] ? *keys[i] : std::string();
      const std::string* ref = compare && (*refTexts)[i] ? &*(*refTexts)[i] : nullptr;
      for (const auto& what : formats::TextProblems(*lang.Strings[i], ref, refCode)) report.Entry(code, i, key, what);
    }
  }

  std::string checked;
  for (const auto& c : codes) checked += (checked.empty() ? "" : ", ") + Cp1252ToUtf8(c);
  if (checked.empty()) checked = "keine Sprache";
  const std::string scope = "geprüft: text.dbg, " + checked +
                            (refTexts ? "; Platzhalter verglichen mit " + Cp1252ToUtf8(refCode) : std::string());
  int hintCount = 0;
  for (const auto& h : hints) hintCount += h.Hints.Count();
  for (const auto& u : undefined) hintCount += static_cast<int>(u.Bytes.size());
  if (!hints.empty() && !json) PrintHints(hints, refCode, *refTexts, keys, opt.MaxLengthRatio, codePage, out);
  if (!undefined.empty() && !json) PrintUndefined(undefined, keys, codePage, out);
  const std::string hintText = hintCount == 0 ? std::string()
                               : std::to_string(hintCount) + (hintCount == 1 ? " Hinweis" : " Hinweise");
  // With --strict the hints count as problems.
  const int problems = report.Count() + (opt.Strict ? hintCount : 0);
  const std::string summary =
      problems == 0 ? "Keine Probleme gefunden" + (hintText.empty() ? "" : ", " + hintText) + " (" + scope + ")."
                    : std::to_string(problems) + (problems == 1 ? " Problem" : " Probleme") + " gefunden" +
                          (hintText.empty() ? "" : (opt.Strict ? ", davon " : ", dazu ") + hintText) + " (" + scope + ").";
  if (json) {
    std::vector<std::string> hintItems;
    if (!hints.empty()) HintsAsJson(hints, refCode, *refTexts, keys, opt.MaxLengthRatio, codePage, hintItems);
    for (const auto& lang : undefined)
      for (const auto& u : lang.Bytes)
        hintItems.push_back(JsonItem("undefined-byte", lang.Code, u.Index, KeyOf(keys, u.Index), UndefinedMessage(u, codePage)));
    std::vector<std::string> checkedCodes;
    for (const auto& c : codes) checkedCodes.push_back(formats::JsonString(Cp1252ToUtf8(c)));
    formats::TJsonObject doc;
    doc.AddJson("checked", formats::JsonArray(checkedCodes));
    if (refTexts) doc.Add("reference", Cp1252ToUtf8(refCode));
    else doc.AddNull("reference");
    doc.Add("problemCount", problems).Add("hintCount", hintCount).Add("strict", opt.Strict);
    doc.AddJson("problems", formats::JsonArray(problemItems)).AddJson("hints", formats::JsonArray(hintItems));
    out << doc.Add("summary", summary).Str() << '\n';
  } else {
    out << summary << '\n';
  }
  return problems == 0 ? 0 : ExitProblemsFound;
}

}  // namespace vorlix::cli
