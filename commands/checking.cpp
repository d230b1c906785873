#include "commands/checking.h"

#include "textutil/numbertext.h"
#include "commands/entrychecks.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "install/paths.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "text/reader.h"
#include "text/tablefile.h"
#include "text/writer.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace vorlix::formats {

namespace {

// A file's 32-bit word as it stands in the file: 0xffffffff, not a negative number.
std::string Hex(std::int64_t value, int digits) { return HexText(static_cast<std::uint32_t>(value), digits); }

// A problem of a whole file, named `file` in messages.
TCheckProblem FileProblem(TCheckProblem::TKind kind, const std::string& code, std::string file = {}) {
  TCheckProblem p;
  p.Kind = kind;
  p.Language = code;
  p.File = std::move(file);
  return p;
}

// A problem of entry `index` of `file`, at `offset` where one is concerned.
TCheckProblem EntryProblem(TCheckProblem::TKind kind, const std::string& code, int index, const std::string& key,
                           std::string file = {}, std::optional<std::int64_t> offset = std::nullopt) {
  TCheckProblem p = FileProblem(kind, code, std::move(file));
  p.Index = index;
  p.Key = key;
  p.Offset = offset;
  return p;
}

// Collects the problems found; a quiet one (for a file read only to compare with) forgets them.
class TReport {
public:
  explicit TReport(std::vector<TCheckProblem>* problems = nullptr) : problems_(problems) {}
  void Add(TCheckProblem problem) {
    if (problems_) problems_->push_back(std::move(problem));
  }
  void Append(const std::vector<TCheckProblem>& problems) {
    if (problems_) problems_->insert(problems_->end(), problems.begin(), problems.end());
  }

private:
  std::vector<TCheckProblem>* problems_;
};

// One offset-table file as far as it can be read: the strings that could be
// read, nothing for those that could not.
struct TReadFile {
  bool Readable = false;
  std::vector<std::optional<std::string>> Strings;
};

std::optional<std::string> ReadBytes(const std::string& path, const std::string& name, const std::string& code,
                                     TReport& report) {
  try {
    return ReadGameFile(SystemFilesForReading(), path);
  } catch (const EFileError& e) {
    TCheckProblem p = FileProblem(TCheckProblem::Unreadable, code, name);
    p.Fault = e.Facts();
    p.Path = path;
    report.Add(std::move(p));
    return std::nullopt;
  }
}

// The entry count of a file's offset table; reports and returns nothing when
// the table is damaged.
std::optional<int> CountOf(const TTableFile& file, const std::string& path, const std::string& name,
                           const std::string& code, TReport& report) {
  const auto count = file.Count();
  if (!count) {
    TCheckProblem p = FileProblem(TCheckProblem::DamagedTable, code, name);
    p.Fault = count.Fault->Facts(path);
    report.Add(std::move(p));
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
    const std::string key = KeyOf(keys, i);
    const std::int32_t offset = file.WordAt(4LL * i, i).Value;  // inside the table, whose words are all there
    if (offset < tableEnd && offset >= 0) {
      report.Add(EntryProblem(TCheckProblem::OffsetIntoTable, code, i, key, name, offset));
      result.Strings.emplace_back();
      continue;
    }
    const auto text = file.StringAt(offset, i);
    if (text) {
      result.Strings.emplace_back(text.Value);
      continue;
    }
    const bool outside = text.Fault->What == TTableFault::OffsetOutside;
    TCheckProblem p =
        EntryProblem(outside ? TCheckProblem::OffsetOutsideFile : TCheckProblem::Unterminated, code, i, key, name, offset);
    p.Fault = text.Fault->Facts(path);
    report.Add(std::move(p));
    result.Strings.emplace_back();
  }
  return result;
}

// Whether a wide string differs from the widened 8-bit text `want`, and
// how in `p` (WideDiffers).
bool WideDiffers(const TChecked<std::u16string>& wide, const std::string& want, TCheckProblem& p) {
  const std::u16string& units = wide.Value;
  for (std::size_t k = 0; k <= units.size(); ++k) {
    if (k == units.size() && wide.Fault) break;
    const unsigned unit = k < units.size() ? units[k] : 0u;  // past the units: their zero
    const unsigned wantUnit = k < want.size() ? static_cast<unsigned char>(want[k]) : 0u;
    if (unit != wantUnit) {
      p.Position = static_cast<int>(k + 1);
      p.Unit = unit;
      p.Wanted = wantUnit;
      return true;
    }
  }
  return wide.Fault.has_value();
}

// Whether the wide text is the 8-bit text turned into UTF-16 in `codePage`.
bool IsUnicodeOf(const TChecked<std::u16string>& wide, const std::string& bytes, const TCodePage& codePage) {
  if (wide.Fault || wide.Value.size() != bytes.size()) return false;
  const char16_t* units = codePage.Utf16Units();
  for (std::size_t k = 0; k < bytes.size(); ++k)
    if (wide.Value[k] != units[static_cast<unsigned char>(bytes[k])]) return false;
  return true;
}

// The code page in which every differing wide text is its 8-bit text in
// UTF-16 (the run's own first), as another tool than the game's writes the
// wide file; nothing when some entry differs otherwise.
std::optional<TCodePage> UnicodeCodePage(const std::vector<std::pair<TChecked<std::u16string>, const std::string*>>& differing,
                                         const TCodePage& runs) {
  if (differing.empty()) return std::nullopt;
  std::vector<TCodePage> candidates = {runs};
  for (const int number : TCodePage::Numbers())
    if (number != runs.Number()) candidates.push_back(*TCodePage::Find(number));
  for (const auto& cp : candidates) {
    bool all = true;
    for (const auto& [wide, bytes] : differing)
      if (!IsUnicodeOf(wide, *bytes, cp)) {
        all = false;
        break;
      }
    if (all) return cp;
  }
  return std::nullopt;
}

// The wide twin must hold each text of the 8-bit file with every byte widened.
void CheckWideFile(const std::string& path, const std::string& name, const std::string& code,
                   const std::string& eightBitName, const TReadFile& eightBit,
                   const std::vector<std::optional<std::string>>& keys, const TCodePage& codePage, TReport& report) {
  const auto bytes = ReadBytes(path, name, code, report);
  if (!bytes) return;
  const TTableFile file(*bytes);
  const auto count = CountOf(file, path, name, code, report);
  if (!count) return;
  const int texts = static_cast<int>(eightBit.Strings.size());
  if (*count != texts) {
    TCheckProblem p = FileProblem(TCheckProblem::CountsDiffer, code, name);
    p.OtherFile = eightBitName;
    p.Count = *count;
    p.Expected = texts;
    report.Add(std::move(p));
    return;
  }
  // The entries are reported once all are seen: a file that holds every
  // text as UTF-16 is said once, not entry by entry.
  std::vector<TCheckProblem> entries;
  std::vector<std::pair<TChecked<std::u16string>, const std::string*>> differing;
  TReport found(&entries);
  for (int i = 0; i < texts; ++i) {
    if (!eightBit.Strings[i]) continue;
    const std::string key = KeyOf(keys, i);
    const std::int64_t offset = file.WordAt(4LL * i, i).Value;
    if (offset < 4LL * *count || offset >= file.Size()) {
      found.Add(EntryProblem(TCheckProblem::OffsetOutsideTexts, code, i, key, name, offset));
      continue;
    }
    auto wide = file.WideStringAt(offset, i);
    TCheckProblem p = EntryProblem(TCheckProblem::WideDiffers, code, i, key, name, offset);
    p.OtherFile = eightBitName;
    if (!WideDiffers(wide, *eightBit.Strings[i], p)) continue;
    found.Add(std::move(p));
    differing.emplace_back(std::move(wide), &*eightBit.Strings[i]);
  }
  const bool onlyDiffering = differing.size() == entries.size();
  if (const auto unicode = onlyDiffering ? UnicodeCodePage(differing, codePage) : std::nullopt) {
    TCheckProblem p = FileProblem(TCheckProblem::WideIsUnicode, code, name);
    p.OtherFile = eightBitName;
    p.CodePage = unicode->Name();
    p.Count = static_cast<int>(differing.size());
    report.Add(std::move(p));
    return;
  }
  report.Append(entries);
}

// The files of each language, resolved once for the whole check.
class TGameFiles {
public:
  explicit TGameFiles(const std::string& installDir) : installDir_(installDir) {}
  const TLanguageFiles& Of(const std::string& code) {
    auto at = files_.find(code);
    if (at == files_.end()) at = files_.emplace(code, ResolveLanguageFiles(installDir_, code)).first;
    return at->second;
  }
  std::string Keys() const { return ResolveKeysFile(installDir_); }

private:
  const std::string& installDir_;
  std::map<std::string, TLanguageFiles> files_;  // by the code as named
};

// The keys file. Its entries have no key of their own to show.
TReadFile CheckKeysFile(TGameFiles& files, TReport& report) {
  TReadFile keysFile = CheckEightBitFile(files.Keys(), "text.dbg", "DBG", {}, report);
  const auto& keys = keysFile.Strings;
  std::map<std::string, int> firstIndexOf;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    if (!keys[i]) continue;
    const auto [at, fresh] = firstIndexOf.emplace(*keys[i], i);
    if (!fresh) {
      TCheckProblem p = EntryProblem(TCheckProblem::DuplicateKey, "DBG", i, *keys[i]);
      p.FirstIndex = at->second;
      report.Add(std::move(p));
    }
  }
  return keysFile;
}

// A save a kill cut short is settled first, as every load settles it: its
// half-replaced pair is no damage of the game's files.
void SettleSaves(const TCheckRequest& request, TGameFiles& files, TReport& report) {
  std::vector<std::string> settled = request.Codes;
  if (!request.ReferenceCode.empty()) settled.push_back(request.ReferenceCode);
  for (const auto& code : settled) {
    try {
      FinishInterruptedLanguageSave(files.Of(code), SystemFiles());
    } catch (const EFileError& e) {
      TCheckProblem p = FileProblem(TCheckProblem::UnsettledSave, code);
      p.Fault = e.Facts();
      report.Add(std::move(p));
    }
  }
}

// A language's 8-bit file as far as it could be read, and what was found
// wrong with it, for the report when the language's turn comes.
struct TLanguageRead {
  TReadFile File;
  std::vector<TCheckProblem> Problems;
};

// The 8-bit file of each language, read once: the reference and the
// measures are read before the languages are checked in turn.
class TLanguageReads {
public:
  TLanguageReads(TGameFiles& files, const std::vector<std::optional<std::string>>& keys)
      : files_(files), keys_(keys) {}

  const TLanguageRead& Of(const std::string& code) {
    const auto [at, fresh] = reads_.try_emplace(code);
    if (fresh) {
      TReport report(&at->second.Problems);
      const std::string name = "text." + NameToUtf8(code);  // in messages, which are UTF-8
      at->second.File = CheckEightBitFile(files_.Of(code).Text, name, code, keys_, report);
    }
    return at->second;
  }

  // The texts of a language when all of them line up with the keys, else nullptr.
  const std::vector<std::optional<std::string>>* Texts(const std::string& code) {
    const TReadFile& file = Of(code).File;
    return file.Readable && file.Strings.size() == keys_.size() ? &file.Strings : nullptr;
  }

private:
  TGameFiles& files_;
  const std::vector<std::optional<std::string>>& keys_;
  std::map<std::string, TLanguageRead> reads_;  // by the code as named
};

// The languages that measure the others' lengths, by their code in capitals.
using TMeasures = std::vector<std::pair<std::string, const std::vector<std::optional<std::string>>*>>;

// Every language of the game whose texts line up measures the others: with three
// or more, a text's length is held against all of them instead of the reference alone.
TMeasures Measures(const std::string& installDir, TLanguageReads& reads) {
  TMeasures measures;
  std::set<std::string> seen;
  for (const auto& c : ListLanguages(installDir)) {
    if (!seen.insert(UpperAscii(c)).second || !IsSafeLanguageCode(c)) continue;
    if (const auto* texts = reads.Texts(c)) measures.emplace_back(UpperAscii(c), texts);
  }
  return measures;
}

// One language: its two files, then its texts against the reference.
void CheckLanguage(const TCheckRequest& request, const std::string& code, bool keysReadable, const TMeasures& measures,
                   TGameFiles& files, TLanguageReads& reads, TCheckResult& result, TReport& report) {
  const auto& keys = result.Keys;
  const std::string& refCode = request.ReferenceCode;
  const bool budgets = measures.size() >= 3;
  const std::string name = "text." + NameToUtf8(code);  // in messages, which are UTF-8
  if (!IsSafeLanguageCode(code)) {
    report.Add(FileProblem(TCheckProblem::InvalidCode, code));
    return;
  }
  const TLanguageRead& read = reads.Of(code);
  report.Append(read.Problems);
  const TReadFile& lang = read.File;
  if (!lang.Readable) return;
  if (keysReadable && lang.Strings.size() != keys.size()) {
    TCheckProblem p = FileProblem(TCheckProblem::CountsDiffer, code, name);
    p.OtherFile = "text.dbg";
    p.Count = static_cast<int>(lang.Strings.size());
    p.Expected = static_cast<int>(keys.size());
    report.Add(std::move(p));
  }
  const TCodePage codePage = request.CodePages.Of(code);
  CheckWideFile(files.Of(code).Wide, "unicodeText." + NameToUtf8(code), code, name, lang, keys, codePage,
                report);
  const auto& refTexts = result.ReferenceTexts;
  const bool compare =
      result.Compared && UpperAscii(code) != UpperAscii(refCode) && lang.Strings.size() == refTexts.size();
  if (compare) {
    auto found = FindHints(lang.Strings, refTexts, request.MaxLengthRatio);
    if (budgets) {
      std::vector<const std::vector<std::optional<std::string>>*> others;
      for (const auto& [c, strings] : measures)
        if (c != UpperAscii(code)) others.push_back(strings);
      found.Lengths = FindBudgetHints(lang.Strings, others, request.MaxLengthRatio);
    }
    if (found.Count() > 0) result.Hints.push_back({code, std::move(found), lang.Strings, codePage});
    if (request.Glossary)
      if (auto glossary = FindGlossaryHints(lang.Strings, refTexts, *request.Glossary, request.CodePages.Run()); !glossary.empty())
        result.Glossary.push_back({code, std::move(glossary)});
  }
  if (const auto speller = request.Spellers.find(code); speller != request.Spellers.end() && speller->second) {
    static const std::vector<std::optional<std::string>> none;
    const bool names = result.Compared && UpperAscii(code) != UpperAscii(refCode);
    result.Spelling.push_back({code, speller->second->Dictionary().Name,
                               FindSpellingHints(lang.Strings, names ? refTexts : none, *speller->second, codePage)});
  }
  if (request.Fonts && !request.Fonts->Fonts.empty()) {
    TLanguageFontHints fontHints{code, FindGlyphHints(lang.Strings, request.Fonts->Fonts), {}};
    // Widths are held against the other languages as the character budgets are: with three or more.
    if (compare && budgets) {
      std::vector<const std::vector<std::optional<std::string>>*> others;
      for (const auto& [c, strings] : measures)
        if (c != UpperAscii(code)) others.push_back(strings);
      fontHints.Widths = FindWidthHints(lang.Strings, others, request.Fonts->Fonts);
    }
    if (fontHints.Count() > 0) result.FontHints.push_back(std::move(fontHints));
  }
  if (auto bytes = FindUndefinedBytes(lang.Strings, codePage); !bytes.empty())
    result.Undefined.push_back({code, std::move(bytes), codePage});
  for (int i = 0; i < static_cast<int>(lang.Strings.size()); ++i) {
    if (!lang.Strings[i]) continue;
    const std::string key = KeyOf(keys, i);
    const std::string* ref = compare && refTexts[i] ? &*refTexts[i] : nullptr;
    for (auto& what : TextProblems(*lang.Strings[i], ref, refCode)) {
      TCheckProblem p = EntryProblem(TCheckProblem::Text, code, i, key);
      p.TextProblem = std::move(what);
      report.Add(std::move(p));
    }
  }
}

}  // namespace

std::string CheckProblemText(const TCheckProblem& p) {
  using P = TCheckProblem;
  const TErrorFacts fault = p.Fault.value_or(TErrorFacts{});
  const std::string offset = Hex(p.Offset.value_or(0), 1);
  const auto unit = [](unsigned u) { return u ? Hex(u, 4) : std::string("Textende"); };
  switch (p.Kind) {
    case P::Unreadable: return p.File + ": " + ErrorText(fault) + " (" + p.Path + ")";
    case P::DamagedTable: return p.File + ": Offset-Tabelle fehlerhaft: " + ErrorTextWithPlace(fault);
    case P::CountsDiffer:
      return p.File + " hat " + std::to_string(p.Count) + " Einträge, " + p.OtherFile + " aber " +
             std::to_string(p.Expected);
    case P::UnsettledSave:
      return "ein abgebrochenes Speichern lässt sich nicht abschließen: " + ErrorText(fault) + " (" + fault.Path + ")";
    case P::ReferenceUnreadable: return "als Vergleichssprache nicht lesbar; die Platzhalter werden nicht verglichen";
    case P::InvalidCode: return "ungültiger Sprachcode";
    case P::OffsetIntoTable: return p.File + ": Offset " + offset + " zeigt in die Offset-Tabelle";
    case P::OffsetOutsideFile: return p.File + ": Offset " + offset + " liegt außerhalb der Datei (" + ErrorText(fault) + ")";
    case P::Unterminated:
      return p.File + ": der Text ab Byte " + offset + " endet nicht vor dem Dateiende (" + ErrorText(fault) + ")";
    case P::OffsetOutsideTexts: return p.File + ": Offset " + offset + " liegt außerhalb der Texte";
    case P::WideDiffers:
      if (!p.Position) return p.File + " der Text ab Byte " + offset + " endet nicht vor dem Dateiende";
      return p.File + " weicht von " + p.OtherFile + " ab, Zeichen " + std::to_string(*p.Position) + ": " +
             unit(p.Unit) + " statt " + unit(p.Wanted);
    case P::WideIsUnicode:
      return p.File + " hält die Texte als UTF-16 (" + p.OtherFile + " in " + p.CodePage +
             " gelesen, wie ein anderes Werkzeug es schreibt), nicht jedes Byte verbreitert, wie das Spiel sie hält (" +
             std::to_string(p.Count) + (p.Count == 1 ? " Eintrag" : " Einträge") +
             "); Speichern der Sprache (im Editor, mit import oder replace) schreibt sie, wie das Spiel sie hält";
    case P::DuplicateKey: return "der Schlüssel steht schon bei Index " + std::to_string(p.FirstIndex);
    case P::Text: break;
  }
  return TextProblemText(p.TextProblem);
}

std::string KeyOf(const std::vector<std::optional<std::string>>& keys, int i) {
  return i >= 0 && i < static_cast<int>(keys.size()) && keys[i] ? *keys[i] : std::string();
}

int TCheckResult::HintCount() const {
  int count = 0;
  for (const auto& h : Hints) count += h.Hints.Count();
  for (const auto& u : Undefined) count += static_cast<int>(u.Bytes.size());
  for (const auto& s : Spelling) count += static_cast<int>(s.Hints.size());
  for (const auto& g : Glossary) count += static_cast<int>(g.Hints.size());
  for (const auto& f : FontHints) count += f.Count();
  return count;
}

TCheckResult CheckGame(const TCheckRequest& request) {
  TCheckResult result;
  TReport report(&result.Problems);
  TGameFiles files(request.InstallDir);
  const TReadFile keysFile = CheckKeysFile(files, report);
  result.Keys = keysFile.Strings;
  const auto& keys = result.Keys;
  SettleSaves(request, files, report);
  TLanguageReads reads(files, keys);

  // The reference language: its own problems are reported when its turn comes.
  const std::string& refCode = request.ReferenceCode;
  if (!refCode.empty()) {
    if (const auto* texts = reads.Texts(refCode)) {
      result.Compared = true;
      result.ReferenceTexts = *texts;
      result.ReferenceCodePage = request.CodePages.Of(refCode);
    } else if (request.ReferenceNamed) {
      report.Add(FileProblem(TCheckProblem::ReferenceUnreadable, refCode));
    }
  }
  const TMeasures measures = result.Compared ? Measures(request.InstallDir, reads) : TMeasures();
  for (const auto& code : request.Codes)
    CheckLanguage(request, code, keysFile.Readable, measures, files, reads, result, report);
  return result;
}

}  // namespace vorlix::formats
