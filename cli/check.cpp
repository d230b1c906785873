// check: the keys file and each language's two files, problems and hints
// shown as lines for people or as JSON for scripts.
#include "cli/check.h"

#include "cli/clierror.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/fonts.h"
#include "cli/console.h"
#include "textutil/numbertext.h"
#include "textutil/decimalcomma.h"
#include "exchange/json.h"
#include "textutil/pictures.h"
#include "exchange/po.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "commands/glossary.h"
#include "exchange/inputfile.h"
#include "spelling/dictionaries.h"
#include "spelling/errors.h"
#include "spelling/speller.h"
#include "spelling/wordlist.h"

#include <filesystem>
#include <map>
#include <memory>

#include <cstdio>
#include <optional>
#include <ostream>

namespace vorlix::cli {

namespace {

// Filled by the command line parser through the references that AddCheck hands out, and only read
// by CmdCheck. Strings stay as typed, in UTF-8, until they are converted where they are used.
struct TCheckOptions {
  std::vector<std::string> Codes;  // empty: every language of the game
  std::string Source;              // reference language; empty: ENG when the game has it
  double MaxLengthRatio = formats::DefaultMaxLengthRatio;  // longer than this many times its reference: a hint
  bool Strict = false;             // hints count as problems
  std::string Format;              // "" or "text": lines for people; "json": one document for scripts
  std::string Fonts;               // --fonts: other fonts than the game's
  bool Spelling = false;           // the words each language's dictionary does not know, as hints
  std::string Dictionary;          // NAME or FILE.dic (UTF-8) instead of the language's own; implies Spelling
  std::string Words;               // the team's own words, a file (UTF-8); implies Spelling
  std::string Glossary;            // the team's glossary, CSV or a workbook (UTF-8 path)
};


// One problem or hint as JSON; no index for a whole file, no key where it is unknown or empty.
// Keys are shown in `codePage`, the language's, as export writes them.
// Kinds with more to say add their fields after the message.
formats::TJsonObject JsonObject(const std::string& kind, const std::string& code, std::optional<int> index,
                                const std::string& key, const std::string& message, const TCodePage& codePage) {
  formats::TJsonObject o;
  o.Add("kind", kind).Add("language", NameToUtf8(code));
  // index and key are written as null rather than left out, so a script finds the same fields in
  // each item. The index is optional because 0 is a real entry and cannot stand for "none".
  if (index) o.Add("index", *index);
  else o.AddNull("index");
  if (key.empty()) o.AddNull("key");
  else o.Add("key", codePage.ToUtf8(key));
  o.Add("message", message);
  return o;
}

std::string JsonItem(const std::string& kind, const std::string& code, std::optional<int> index, const std::string& key,
                     const std::string& message, const TCodePage& codePage) {
  return JsonObject(kind, code, index, key, message, codePage).Str();
}

// What a problem is, as JSON names it.
const char* ProblemKind(formats::TCheckProblem::TKind kind) {
  using P = formats::TCheckProblem;
  // These names are what scripts compare with, so renaming one changes the output format. The
  // switch has no default, which lets a compiler warn when a new kind is not handled; the return
  // below it covers a value outside the enum.
  switch (kind) {
    case P::Unreadable: return "unreadable";
    case P::DamagedTable: return "damaged-table";
    case P::CountsDiffer: return "counts-differ";
    case P::UnsettledSave: return "unsettled-save";
    case P::ReferenceUnreadable: return "reference-unreadable";
    case P::InvalidCode: return "invalid-code";
    case P::OffsetIntoTable: return "offset-into-table";
    case P::OffsetOutsideFile: return "offset-outside-file";
    case P::Unterminated: return "unterminated";
    case P::OffsetOutsideTexts: return "offset-outside-texts";
    case P::WideDiffers: return "wide-differs";
    case P::WideIsUnicode: return "wide-is-unicode";
    case P::DuplicateKey: return "duplicate-key";
    case P::Text: return "text";
  }
  return "text";
}

// How a hint shows a text: one line, breaks visible.
constexpr std::size_t HintChars = 60;

std::string Quoted(const std::string& text, const TCodePage& codePage) {
  return "\"" + formats::OneLineText(text, HintChars, codePage) + "\"";
}

// The shared text is the reference's (in `refCodePage`) or the language's translation (in `codePage`).
std::string GroupMessage(const formats::TConsistencyGroup& g, const std::string& ref, const TCodePage& codePage,
                         const TCodePage& refCodePage) {
  // The kind decides which side the shared text comes from, and with it the code page that decodes
  // it. Taking the wrong one would garble letters outside ASCII.
  const bool oneSource = g.Kind == formats::TConsistencyGroup::OneSourceManyTranslations;
  // Three entries that share the reference text "Go" in ENG give: "Go" aus ENG ist verschieden
  // übersetzt (3 Einträge).
  return Quoted(g.Shared, oneSource ? refCodePage : codePage) +
         (oneSource ? " aus " + ref + " ist verschieden übersetzt" : " übersetzt verschiedene Texte aus " + ref) + " (" +
         std::to_string(g.Entries.size()) + " Einträge)";
}

std::string LengthMessage(const formats::TLengthHint& h, const std::string& ref, double ratio) {
  // What the two numbers count depends on the kind, lines or characters. For the last two kinds
  // Reference is not the reference language's number but the highest among the other languages, so
  // ref does not appear in their messages. MoreLines with 4 and 3 against ENG gives "4 Zeilen, in
  // ENG 3".
  const std::string mine = std::to_string(h.Mine), theirs = std::to_string(h.Reference);
  switch (h.Kind) {
    case formats::TLengthHint::MoreLines: return mine + " Zeilen, in " + ref + ' ' + theirs;
    case formats::TLengthHint::Longer:
      return mine + " Zeichen, in " + ref + ' ' + theirs + " (mehr als das " + formats::DecimalCommaText(ratio) + "-fache)";
    case formats::TLengthHint::MoreLinesThanAll: return mine + " Zeilen, in den anderen Sprachen höchstens " + theirs;
    case formats::TLengthHint::LongerThanBudget:
      return mine + " Zeichen, in den anderen Sprachen höchstens " + theirs + " (mehr als das " + formats::DecimalCommaText(ratio) +
             "-fache)";
  }
  return {};
}

const char* LengthKind(formats::TLengthHint::TKind kind) {
  // The JSON names of the length hints. They are separate from the German messages, so the wording
  // can change without touching what scripts read.
  switch (kind) {
    case formats::TLengthHint::MoreLines: return "more-lines";
    case formats::TLengthHint::Longer: return "longer";
    case formats::TLengthHint::MoreLinesThanAll: return "more-lines-than-all";
    case formats::TLengthHint::LongerThanBudget: return "over-budget";
  }
  return "";
}

}  // namespace

void PrintHints(const std::vector<formats::TLanguageHints>& all, const std::string& refCode,
                const std::vector<std::optional<std::string>>& refTexts,
                const std::vector<std::optional<std::string>>& keys, double ratio, const TCodePage& refCodePage,
                std::ostream& out) {
  // Texts and keys are looked up by entry index. Both texts are dereferenced without a test
  // further down, so a group may hold only entries whose text exists on the side that is shown.
  const std::string ref = NameToUtf8(refCode);
  out << "Hinweise (verglichen mit " << ref << "):\n";
  for (const auto& lang : all) {
    const std::string code = NameToUtf8(lang.Code);
    const TCodePage& codePage = lang.CodePage;
    // The start of a line, such as "GER 12" followed by the key. An unknown or empty key is left
    // out together with its space.
    const auto entry = [&](int i) {
      std::string line = code + ' ' + std::to_string(i);
      if (!formats::KeyOf(keys, i).empty()) line += ' ' + codePage.ToUtf8(formats::KeyOf(keys, i));
      return line;
    };
    for (const auto& g : lang.Hints.Groups) {
      // Under each group the side that differs is listed: the translations when one source was
      // translated in several ways, the reference texts when several sources share a translation.
      // The shared side is already in the heading.
      const bool oneSource = g.Kind == formats::TConsistencyGroup::OneSourceManyTranslations;
      out << code << ": " << GroupMessage(g, ref, codePage, refCodePage) << ":\n";
      for (const int i : g.Entries)
        out << "  " << entry(i) << ": "
            << (oneSource ? Quoted(*lang.Texts[i], codePage) : Quoted(*refTexts[i], refCodePage)) << '\n';
    }
    // Length hints concern a single entry, so they need no heading and follow the language's
    // groups.
    for (const auto& h : lang.Hints.Lengths) out << entry(h.Index) << ": " << LengthMessage(h, ref, ratio) << '\n';
  }
}

namespace {

// The hints as JSON items: a group names its first entry and lists all of them.
void HintsAsJson(const std::vector<formats::TLanguageHints>& all, const std::string& refCode,
                 const std::vector<std::optional<std::string>>& refTexts,
                 const std::vector<std::optional<std::string>>& keys, double ratio, const TCodePage& refCodePage,
                 std::vector<std::string>& items) {
  const std::string ref = NameToUtf8(refCode);
  for (const auto& lang : all) {
    const TCodePage& codePage = lang.CodePage;
    for (const auto& g : lang.Hints.Groups) {
      // Selects the differing side for the "text" fields, by the same rule as PrintHints. The
      // shared text appears only inside the message.
      const bool oneSource = g.Kind == formats::TConsistencyGroup::OneSourceManyTranslations;
      std::vector<std::string> entries;
      for (const int i : g.Entries) {
        formats::TJsonObject e;
        e.Add("index", i);
        if (formats::KeyOf(keys, i).empty()) e.AddNull("key");
        else e.Add("key", codePage.ToUtf8(formats::KeyOf(keys, i)));
        // Uses the text form of the PO export instead of Quoted, so the limit of HintChars does
        // not apply to what scripts receive.
        const std::string text = oneSource ? formats::ToPoText(*lang.Texts[i], codePage)
                                           : formats::ToPoText(*refTexts[i], refCodePage);
        entries.push_back(e.Add("text", text).Str());
      }
      // The item needs one index and key like any other hint, so it takes those of the first
      // entry, which appears again in "entries". A group must therefore have at least one entry.
      items.push_back(JsonObject(oneSource ? "translated-differently" : "same-translation", lang.Code,
                                 g.Entries.front(), formats::KeyOf(keys, g.Entries.front()),
                                 GroupMessage(g, ref, codePage, refCodePage), codePage)
                          .AddJson("entries", formats::JsonArray(entries))
                          .Str());
    }
    for (const auto& h : lang.Hints.Lengths)
      items.push_back(
          JsonItem(LengthKind(h.Kind), lang.Code, h.Index, formats::KeyOf(keys, h.Index), LengthMessage(h, ref, ratio), codePage));
  }
}

std::string UndefinedMessage(const formats::TUndefinedByte& u, const TCodePage& codePage) {
  // The cast matters where char is signed: the byte 0x81 would otherwise arrive as -127 instead of
  // 129.
  return "Byte " + formats::ByteText(static_cast<unsigned char>(u.Byte)) + " an Stelle " + std::to_string(u.Position) + " ist in " + codePage.Name() +
         " nicht belegt";
}

std::string SpellingMessage(const formats::TSpellingHint& h, const TCodePage& codePage) {
  // Word and suggestions are stored in the language's code page and are converted one by one. With
  // two suggestions the line reads: "Polize" unbekannt; Vorschläge: Police, Polite.
  std::string text = "\"" + codePage.ToUtf8(h.Word) + "\" unbekannt; ";
  if (h.Suggestions.empty()) return text + "keine Vorschläge";
  text += "Vorschläge: ";
  for (std::size_t k = 0; k < h.Suggestions.size(); ++k) text += (k ? ", " : "") + codePage.ToUtf8(h.Suggestions[k]);
  return text;
}

void PrintSpelling(const std::vector<formats::TLanguageSpelling>& all, const std::vector<std::optional<std::string>>& keys,
                   const TLanguageCodePages& codePages, std::ostream& out) {
  for (const auto& lang : all) {
    // A language without unknown words gets no heading. That it was checked can still be seen in
    // the summary, where SpellingScope names its dictionary.
    if (lang.Hints.empty()) continue;
    const TCodePage codePage = codePages.Of(lang.Code);
    const std::string code = NameToUtf8(lang.Code);
    out << "Rechtschreibung " << code << " (Wörterbuch " << lang.Dictionary << "):\n";
    for (const auto& h : lang.Hints) {
      out << code << ' ' << h.Index;
      if (!formats::KeyOf(keys, h.Index).empty()) out << ' ' << formats::ShownKey(formats::KeyOf(keys, h.Index), codePage);
      out << ": " << SpellingMessage(h, codePage) << '\n';
    }
  }
}

std::string GlossaryMessage(const formats::TGlossaryHint& h, const std::string& ref, const TCodePage& codePage) {
  // The term is reached through a pointer, so the glossary must still exist when the messages are
  // built. Term and translation are converted from the code page, while the note is added as it
  // stands.
  std::string text = "\"" + codePage.ToUtf8(h.Term->Term) + "\" aus " + ref + ", aber nicht \"" +
                     codePage.ToUtf8(h.Term->Translation) + "\"";
  if (!h.Term->Note.empty()) text += " (" + h.Term->Note + ")";
  return text;
}

void PrintGlossary(const std::vector<formats::TLanguageGlossary>& all, const std::string& refCode,
                   const std::vector<std::optional<std::string>>& keys, const TLanguageCodePages& codePages, std::ostream& out) {
  const std::string ref = NameToUtf8(refCode);
  // The heading is written before any hint is looked at, so whether it appears at all is decided
  // by the caller.
  out << "Glossar (verglichen mit " << ref << "):\n";
  for (const auto& lang : all)
    for (const auto& h : lang.Hints) {
      const TCodePage& codePage = codePages.Run();  // the one the glossary's terms are read in
      out << NameToUtf8(lang.Code) << ' ' << h.Index;
      if (!formats::KeyOf(keys, h.Index).empty()) out << ' ' << formats::ShownKey(formats::KeyOf(keys, h.Index), codePage);
      out << ": " << GlossaryMessage(h, ref, codePage) << '\n';
    }
}

// Under one heading per code page, as the languages come.
void PrintUndefined(const std::vector<formats::TLanguageUndefined>& all, const std::vector<std::optional<std::string>>& keys,
                    std::ostream& out) {
  // Holds the code page of the last heading and is empty at first, which differs from any page, so
  // the first language gets a heading.
  std::optional<TCodePage> heading;
  for (const auto& lang : all) {
    const TCodePage& codePage = lang.CodePage;
    // Only neighbouring languages share a heading: the pages 1252, 1252, 1251, 1252 give three
    // headings, the last repeating the first. The languages are not regrouped, so their order
    // stays that of the check.
    if (heading != codePage)
      out << "Hinweise zur Codepage " << codePage.Name() << " (Bytes, die Windows nicht belegt):\n";
    heading = codePage;
    for (const auto& u : lang.Bytes) {
      out << NameToUtf8(lang.Code) << ' ' << u.Index;
      if (!formats::KeyOf(keys, u.Index).empty()) out << ' ' << formats::ShownKey(formats::KeyOf(keys, u.Index), codePage);
      out << ": " << UndefinedMessage(u, codePage) << '\n';
    }
  }
}

}  // namespace

namespace {

// One line per problem: "CODE index key: what", "CODE index: what" where
// the key is unknown or empty, "CODE: what" for a whole file. Keys are shown
// in the code page of the problem's language (the keys file's: the run's).
void PrintProblems(const std::vector<formats::TCheckProblem>& problems, const TLanguageCodePages& codePages,
                   std::ostream& out) {
  for (const auto& p : problems) {
    out << NameToUtf8(p.Language);
    // The index is optional, and a problem of a whole file has none. The key is shown only beside
    // an index, even if the problem carries one.
    if (p.Index) out << ' ' << *p.Index;
    if (p.Index && !p.Key.empty()) out << ' ' << formats::ShownKey(p.Key, codePages.Of(p.Language));
    out << ": " << formats::CheckProblemText(p) << '\n';
  }
}

// "; Rechtschreibung mit de_DE (GER), en_US (ENG)"; nothing without the spelling check.
std::string SpellingScope(const formats::TCheckResult& result) {
  // Builds the list first and adds the introduction only if something is in it, so that the
  // summary can append the result without a test of its own.
  std::string spelt;
  for (const auto& s : result.Spelling) spelt += (spelt.empty() ? "" : ", ") + s.Dictionary + " (" + NameToUtf8(s.Code) + ")";
  return spelt.empty() ? std::string() : "; Rechtschreibung mit " + spelt;
}

// Expects `problems` to include the hints already when Strict is set. Two problems and three hints
// read "2 Probleme gefunden, dazu 3 Hinweise" without it, and "5 Probleme gefunden, davon 3
// Hinweise" with it.
std::string CheckSummary(const TCheckOptions& opt, const formats::TCheckRequest& request,
                         const formats::TCheckResult& result, int problems, int hintCount) {
  std::string checked;
  for (const auto& c : request.Codes) checked += (checked.empty() ? "" : ", ") + NameToUtf8(c);
  // Can happen when no code was named and the game folder has no language; the keys file is still
  // part of the check.
  if (checked.empty()) checked = "keine Sprache";
  const std::string scope = "geprüft: text.dbg, " + checked +
                            (result.Compared ? "; Platzhalter verglichen mit " + NameToUtf8(request.ReferenceCode)
                                             : std::string()) +
                            SpellingScope(result);
  const std::string hintText = hintCount == 0 ? std::string()
                               : std::to_string(hintCount) + (hintCount == 1 ? " Hinweis" : " Hinweise");
  // With Strict this first branch has no hints to mention, because a single hint would already
  // make `problems` greater than 0.
  return problems == 0 ? "Keine Probleme gefunden" + (hintText.empty() ? "" : ", " + hintText) + " (" + scope + ")."
                       : std::to_string(problems) + (problems == 1 ? " Problem" : " Probleme") + " gefunden" +
                             (hintText.empty() ? "" : (opt.Strict ? ", davon " : ", dazu ") + hintText) + " (" +
                             scope + ").";
}

void PrintCheckJson(const TCheckOptions& opt, const formats::TCheckRequest& request,
                    const formats::TCheckResult& result, int problems, const std::string& summary,
                    const fonts::TFontSet& fontSet, const TLanguageCodePages& codePages, std::ostream& out) {
  // Items are collected as finished JSON strings and joined at the end, so the document goes out
  // in one write and an error while building it leaves no half document behind.
  std::vector<std::string> problemItems;
  for (const auto& p : result.Problems)
    problemItems.push_back(JsonItem(ProblemKind(p.Kind), p.Language, p.Index, p.Key, formats::CheckProblemText(p),
                                    codePages.Of(p.Language)));
  // The hints of all sources go into one array, and their "kind" tells them apart. The order is
  // consistency and length, undefined bytes, fonts, spelling, glossary.
  std::vector<std::string> hintItems;
  if (!result.Hints.empty())
    HintsAsJson(result.Hints, request.ReferenceCode, result.ReferenceTexts, result.Keys, opt.MaxLengthRatio,
                result.ReferenceCodePage, hintItems);
  for (const auto& lang : result.Undefined)
    for (const auto& u : lang.Bytes)
      hintItems.push_back(JsonItem("undefined-byte", lang.Code, u.Index, formats::KeyOf(result.Keys, u.Index),
                                   UndefinedMessage(u, lang.CodePage), lang.CodePage));
  FontHintsAsJson(result.FontHints, result.Keys, fontSet.Fonts.size(), codePages, hintItems);
  for (const auto& lang : result.Spelling)
    for (const auto& h : lang.Hints) {
      const TCodePage codePage = codePages.Of(lang.Code);
      std::vector<std::string> suggestions;
      // JsonArray gets items that are already JSON, so plain words have to be quoted and escaped
      // by JsonString first.
      for (const auto& w : h.Suggestions) suggestions.push_back(formats::JsonString(codePage.ToUtf8(w)));
      // A spelling hint starts with the common fields and then adds its own, so a script that
      // knows only the common ones can still read it.
      hintItems.push_back(JsonObject("spelling", lang.Code, h.Index, formats::KeyOf(result.Keys, h.Index),
                                     SpellingMessage(h, codePage), codePage)
                              .Add("word", codePage.ToUtf8(h.Word))
                              .Add("dictionary", lang.Dictionary)
                              .AddJson("suggestions", formats::JsonArray(suggestions))
                              .Str());
    }
  for (const auto& lang : result.Glossary)
    for (const auto& h : lang.Hints) {
      // The glossary's terms are read in the run's code page.
      const TCodePage& codePage = codePages.Run();
      formats::TJsonObject o = JsonObject("glossary", lang.Code, h.Index, formats::KeyOf(result.Keys, h.Index),
                                          GlossaryMessage(h, NameToUtf8(request.ReferenceCode), codePage), codePage);
      o.Add("term", codePage.ToUtf8(h.Term->Term)).Add("translation", codePage.ToUtf8(h.Term->Translation));
      if (h.Term->Note.empty()) o.AddNull("note");
      else o.Add("note", h.Term->Note);
      hintItems.push_back(o.Str());
    }
  std::vector<std::string> checkedCodes;
  for (const auto& c : request.Codes) checkedCodes.push_back(formats::JsonString(NameToUtf8(c)));
  formats::TJsonObject doc;
  doc.AddJson("checked", formats::JsonArray(checkedCodes));
  // The reference counts as such only if a comparison took place; a code that was merely chosen is
  // written as null.
  if (result.Compared) doc.Add("reference", NameToUtf8(request.ReferenceCode));
  else doc.AddNull("reference");
  // With Strict, problemCount includes the hints and can be larger than the length of "problems":
  // two problems and three hints give 5 here, with two items in that array and three in "hints".
  // The exit status follows problemCount.
  doc.Add("problemCount", problems).Add("hintCount", result.HintCount()).Add("strict", opt.Strict);
  doc.AddJson("problems", formats::JsonArray(problemItems)).AddJson("hints", formats::JsonArray(hintItems));
  doc.AddJson("fonts", FontsJson(fontSet)).AddJson("fontsSkipped", SkippedFontsJson(fontSet));
  // UTF-8 by JSON's standard, also where a console's programs read a pipe.
  WriteData(out, doc.Add("summary", summary).Str() + '\n', TDataKind::Declared);
}

// The dictionary of each language to check, opened once each, with the team's words.
class TSpellers {
public:
  TSpellers(const TCheckOptions& opt, const std::vector<std::string>& codes, const TLanguageCodePages& codePages) {
    const auto folders = spelling::DictionaryFolders();
    std::vector<std::string> words;
    if (!opt.Words.empty()) words = spelling::ReadWordList(std::u8string(opt.Words.begin(), opt.Words.end()));
    // Finds a speller by its dictionary file, so languages that lead to the same file share one.
    // It is needed only while the constructor runs.
    std::map<std::filesystem::path, spelling::TSpeller*> byFile;
    for (const auto& code : codes) {
      // Skipping matters for more than the message: the search for a dictionary could otherwise
      // fail on such a code and end the whole check before it reports the code.
      if (!IsSafeLanguageCode(code)) continue;  // the check says what is wrong with it
      // A dictionary named on the command line replaces the search for each language, so all codes
      // then lead to the same file and to one speller.
      const auto dictionary = opt.Dictionary.empty() ? spelling::FindDictionaryFor(NameToUtf8(code), folders)
                                                     : spelling::DictionaryOfArgument(opt.Dictionary, folders);
      // operator[] creates a null pointer for a file not seen before. The reference lets the block
      // below fill that same place in the map.
      auto& speller = byFile[dictionary.Dic];
      if (!speller) {
        owned_.push_back(std::make_unique<spelling::TSpeller>(dictionary));
        speller = owned_.back().get();
        speller->AddWords(words, codePages.Of(code));
      }
      byCode_[code] = speller;
    }
  }
  // The pointers in the map do not own anything and are valid only as long as this object lives.
  const std::map<std::string, spelling::TSpeller*>& ByCode() const { return byCode_; }

private:
  // Owns the spellers, while byCode_ only points to them. When the vector grows it moves the
  // unique_ptrs and not the spellers, so pointers taken earlier remain valid.
  std::vector<std::unique_ptr<spelling::TSpeller>> owned_;
  std::map<std::string, spelling::TSpeller*> byCode_;
};

// A dictionary that is not there is no file's fault: its message names
// where Vorlix looked; a file that cannot be used is named in front.
ECliError SpellingFailure(const spelling::ESpellingError& e) {
  using K = spelling::TSpellingErrorKind;
  const auto& f = e.Facts();
  // In these two cases the file name is left empty, so the message does not begin with a file that
  // was never found.
  const bool missing = f.Kind == K::NoDictionary || f.Kind == K::DictionaryNotFound;
  return ECliError(e.what(), f.Line, missing ? std::string() : f.File);
}

// Prints one line per problem, "CODE index key: what" ("CODE index: what"
// where the key is unknown or empty, "CODE: what" for a whole file; the keys
// file is "DBG"); then, under their own heading, the hints for translators
// (formats/hints.h) against the reference language; then a summary. Returns
// ExitDone when no problem was found, ExitProblemsFound otherwise; hints
// count as problems only when Strict. Each language's texts and keys are
// shown in its own code page, those of the keys file in the run's. Every
// file is opened for reading only (a save a kill cut short is settled first,
// as every load settles it). What the search of the fonts says (fonts
// skipped, or that none were found) goes to `info`, once; the hints of the
// fonts are hints like the others.
int CmdCheck(const TGame& game, const TCheckOptions& opt, const TLanguageCodePages& codePages, std::ostream& out,
             std::ostream& info) {
  // Tested before anything is loaded, so a mistyped format fails at once instead of after a long
  // check. Upper and lower case are alike: "JSON" works too.
  const std::string format = LowerAscii(opt.Format);
  if (!format.empty() && format != "json" && format != "text")
    throw EUsageError(TUsageErrorKind::UnknownCheckFormat, opt.Format);
  formats::TCheckRequest request(codePages);
  request.InstallDir = game.Dir;
  request.Codes = CodesOrAll(game, opt.Codes);
  request.ReferenceCode = ReferenceCode(game, opt.Source);
  // Tells the check whether the reference was asked for or is merely the default, since
  // ReferenceCode alone no longer shows the difference.
  request.ReferenceNamed = !opt.Source.empty();
  request.MaxLengthRatio = opt.MaxLengthRatio;
  // The request keeps only a pointer, so the set must outlive CheckGame. It is used again below
  // for the notices and the number of fonts.
  const fonts::TFontSet fontSet = LoadFonts(game, opt.Fonts);
  request.Fonts = &fontSet;
  // Declared outside the if because the map given to the request holds plain pointers into this
  // object. Inside the block the spellers would be gone before CheckGame uses them.
  std::optional<TSpellers> spellers;
  // --dictionary and --words imply the spelling check, so --spelling need not be given with them.
  if (opt.Spelling || !opt.Dictionary.empty() || !opt.Words.empty()) {
    try {
      spellers.emplace(opt, request.Codes, codePages);
    } catch (const spelling::ESpellingError& e) {
      throw SpellingFailure(e);
    }
    request.Spellers = spellers->ByCode();
  }
  // Outlives the if for the same reason as the spellers: the request points to it, and the
  // glossary messages still read the terms when the result is printed.
  std::vector<formats::TGlossaryTerm> glossary;
  if (!opt.Glossary.empty()) {
    glossary = GlossaryArg(opt.Glossary, codePages.Run());
    request.Glossary = &glossary;
  }
  const formats::TCheckResult result = formats::CheckGame(request);
  // The notices go to `info` and not to `out`, where they would stand in front of the JSON
  // document and make it unreadable for a parser.
  PrintFontNotices(fontSet, info, "vorlix-cli: ");

  const int hintCount = result.HintCount();
  // With --strict the hints count as problems.
  const int problems = static_cast<int>(result.Problems.size()) + (opt.Strict ? hintCount : 0);
  const std::string summary = CheckSummary(opt, request, result, problems, hintCount);
  if (format == "json") {
    PrintCheckJson(opt, request, result, problems, summary, fontSet, codePages, out);
  } else {
    PrintProblems(result.Problems, codePages, out);
    // These printers write their heading or rely on having something to say, so an empty list is
    // held back here. PrintSpelling skips languages without hints itself and needs no such test.
    if (!result.Hints.empty())
      PrintHints(result.Hints, request.ReferenceCode, result.ReferenceTexts, result.Keys, opt.MaxLengthRatio,
                 result.ReferenceCodePage, out);
    if (!result.Undefined.empty()) PrintUndefined(result.Undefined, result.Keys, out);
    if (!result.FontHints.empty()) PrintFontHints(result.FontHints, result.Keys, fontSet.Fonts.size(), codePages, out);
    if (!result.Glossary.empty()) PrintGlossary(result.Glossary, request.ReferenceCode, result.Keys, codePages, out);
    PrintSpelling(result.Spelling, result.Keys, codePages, out);
    out << summary << '\n';
  }
  // Hints alone end with ExitDone unless --strict has added them to `problems`. Errors of the
  // check itself do not come through here, as they are raised.
  return problems == 0 ? ExitDone : ExitProblemsFound;
}

}  // namespace

TCommand AddCheck(CLI::App& app) {
  // The parser stores references to the fields and fills them after this function has returned.
  // The shared pointer captured in the returned command keeps the options alive until then and
  // while the command runs.
  auto opt = std::make_shared<TCheckOptions>();
  auto* cmd = app.add_subcommand("check", "Schlüsseldatei und Sprachen auf Fehler prüfen");
  cmd->footer("Eine Zeile je Problem: CODE index key: was (DBG ist die Schlüsseldatei\n"
                   "text.dbg), dann unter \"Hinweise\" was Übersetzer prüfen sollten: ein Text der\n"
                   "Vergleichssprache, verschieden übersetzt; verschiedene Texte, gleich übersetzt;\n"
                   "mehr Zeilen als dort oder länger als --max-length-ratio mal so lang (nur bei\n"
                   "Vergleichstexten ab 10 Zeichen). Hat das Spiel drei Sprachen oder mehr, gilt\n"
                   "für die Länge statt der Vergleichssprache das Budget: die meisten Zeilen und\n"
                   "Zeichen, die eine der anderen Sprachen für den Eintrag hat.\n"
                   "--format json gibt ein JSON-Dokument aus (ein Objekt je Problem und Hinweis:\n"
                   "kind, language, index, key, message), mit demselben Exit-Status.\n"
                   "Dann eine Zusammenfassung. Exit-Status 0 ohne Probleme, 3 mit (mit --strict\n"
                   "zählen Hinweise als Probleme), 1 wenn check selbst scheitert.\n"
                   "Alle Dateien werden nur gelesen; nur ein vom Abbruch unterbrochenes Speichern\n"
                   "wird vorher abgeschlossen, wie beim Laden (das alte Dateipaar kommt zurück).\n"
                   "--spelling: je Eintrag die Wörter, die das Wörterbuch der Sprache nicht kennt\n"
                   "(GER de_DE, ENG en_US, POL pl_PL, RUS ru_RU …; Linux: /usr/share/hunspell,\n"
                   "Windows: der Ordner dictionaries neben dem Programm und LibreOffice). Ein Wort,\n"
                   "das unverändert im Text der Vergleichssprache steht, ist ein Name und kein\n"
                   "Fehler; Platzhalter, Steuerzeichen, Zahlen und Wörter mit Ziffern oder _ werden\n"
                   "nicht geprüft. JSON: kind \"spelling\" mit word und suggestions. Ohne\n"
                   "Wörterbuch für eine Sprache: Exit-Status 1. --dictionary und --words schalten\n"
                   "--spelling ein.\n"
                   "--glossary DATEI: CSV (UTF-8) oder Arbeitsmappe mit den Spalten term,\n"
                   "translation und note; ein Eintrag, dessen Text der Vergleichssprache einen\n"
                   "Begriff als Wort enthält (Groß/klein gleich), dessen Text aber die Übersetzung\n"
                   "nicht, ist ein Hinweis (JSON: kind \"glossary\" mit term, translation, note).");
  cmd->add_option("CODE", opt->Codes, "Nur diese Sprachen (sonst alle)");
  cmd->add_option("--source", opt->Source,
                       "Vergleichssprache für printf-Platzhalter, CR LF und Hinweise (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("CODE");
  cmd->add_option("--max-length-ratio", opt->MaxLengthRatio,
                       "Hinweis, wenn ein Text mehr als so oft so lang ist wie in der Vergleichssprache (Vorgabe: 2)")
      ->type_name("ZAHL")
      ->transform([](const std::string& typed) { return PositiveNumberArg("--max-length-ratio", typed); });
  cmd->add_option("--format", opt->Format,
                       "json: ein JSON-Dokument mit einem Objekt je Problem und Hinweis (für Skripte und CI)")
      ->type_name("FORMAT");
  cmd->add_flag("--strict", opt->Strict, "Hinweise zählen als Probleme (Exit-Status 3), etwa vor einer Veröffentlichung");
  cmd->add_flag("--spelling", opt->Spelling,
                "Rechtschreibung mit Hunspell: unbekannte Wörter als Hinweise, mit bis zu fünf Vorschlägen");
  cmd->add_option("--dictionary", opt->Dictionary,
                  "Dieses Wörterbuch statt dem der Sprache: ein Name (de_AT) oder eine Datei NAME.dic, die .aff daneben")
      ->type_name("NAME|DATEI.dic");
  cmd->add_option("--glossary", opt->Glossary,
                  "Glossar des Teams (CSV in UTF-8 oder Arbeitsmappe; Spalten term, translation, note): ein Eintrag, "
                  "dessen Vergleichstext einen Begriff enthält, ohne dessen Übersetzung, ist ein Hinweis")
      ->type_name("DATEI");
  cmd->add_option("--words", opt->Words, "Eigene Wörter des Teams: UTF-8, ein Wort je Zeile, # für Kommentare")
      ->type_name("DATEI");
  cmd->add_option("--fonts", opt->Fonts, "Andere Schriften als die des Spiels (Ordner, .ffn-Datei oder .viv-Archiv)")
      ->type_name("ORDNER|DATEI");
  // Results go to standard output and the notices about fonts to standard error, so redirecting
  // the output to a file captures only the results.
  return {cmd, [opt](const TGame& game, const TLanguageCodePages& codePages) {
            return CmdCheck(game, *opt, codePages, std::cout, std::cerr);
          }};
}

}  // namespace vorlix::cli
