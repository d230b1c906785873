/*
 * Reads a glossary into terms held in the run's code page and finds which of them a reference text
 * holds as words. ParseGlossary turns the file into records, maps the columns from the first row
 * and refuses half-filled rows. TGlossaryIndex folds the terms and keys them by first word, so
 * TermsIn checks only terms whose first word occurs in the text. FindGlossaryHints builds one
 * index and reports entries whose text lacks a found term's translation. The index and the hints
 * point into the caller's term vector, which must outlive them and not be resized.
 */
#include "commands/glossary.h"

#include "codepage/letters.h"
#include "exchange/csv.h"
#include "exchange/placederror.h"
#include "workbook/workbook.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace vorlix::formats {

namespace {

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

bool InWord(const TCodePage& codePage, unsigned char c) {
  // Digits and the underscore join words, so "tax_2" is one word and a term "tax" is not found in
  // it.
  return LetterOf(codePage, c) != TLetterKind::None || (c >= '0' && c <= '9') || c == '_';
}

// Whether `needle` (folded) stands in `hay` (folded) with no letter or digit
// right before or after it.
bool HasWord(std::string_view hay, std::string_view needle, const TCodePage& codePage) {
  // find("") would succeed at every position, so an empty term must be turned away first.
  if (needle.empty()) return false;
  // A rejected hit moves the search on by one byte only. For "cat" in "concat cat" the hit at 3
  // fails because 'n' stands before it, and the hit at 7 counts.
  for (std::size_t at = hay.find(needle); at != std::string_view::npos; at = hay.find(needle, at + 1)) {
    const bool before = at > 0 && InWord(codePage, static_cast<unsigned char>(hay[at - 1]));
    const std::size_t end = at + needle.size();
    const bool after = end < hay.size() && InWord(codePage, static_cast<unsigned char>(hay[end]));
    if (!before && !after) return true;
  }
  return false;
}

// The first word of a folded term: only texts with it as a word can hold the term.
std::string FirstWord(std::string_view folded, const TCodePage& codePage) {
  // "police car" gives "police"; "#1" gives "", because its first byte is no word character.
  std::size_t end = 0;
  while (end < folded.size() && InWord(codePage, static_cast<unsigned char>(folded[end]))) ++end;
  return std::string(folded.substr(0, end));
}

}  // namespace

TGlossaryKind GlossaryKindOf(std::string_view path) {
  const std::string lower = LowerAscii(std::string(path));
  if (lower.ends_with(".xlsx")) return TGlossaryKind::Xlsx;
  if (lower.ends_with(".ods")) return TGlossaryKind::Ods;
  return TGlossaryKind::Csv;
}

std::vector<TGlossaryTerm> ParseGlossary(std::string_view bytes, TGlossaryKind kind, const std::string& file,
                                         const TCodePage& codePage) {
  std::vector<TRecord> records;
  try {
    if (kind == TGlossaryKind::Csv) {
      // Without a named encoding the reader decides by itself; the separator is then detected from
      // the converted text.
      const std::string text = CsvInputText(std::string(bytes), std::nullopt, codePage);
      records = ParseCsv(text, DetectSeparator(text));
    } else {
      records = ReadWorkbook(bytes, kind == TGlossaryKind::Xlsx ? TWorkbookKind::Xlsx : TWorkbookKind::Ods, codePage)
                    .Records;
    }
  } catch (const EPlacedError& e) {
    // The readers are not given the file's name, so it is added to their error here.
    throw e.InFile(file);
  }
  if (records.empty()) throw EPlacedError("Das Glossar ist leer: es braucht die Spalten term und translation", 0, file);
  int term = -1, translation = -1, note = -1;
  const auto& header = records.front();
  for (int c = 0; c < static_cast<int>(header.Fields.size()); ++c) {
    const std::string name = LowerAscii(Trimmed(header.Fields[c]));
    // Column names match without regard to case or surrounding blanks, and unknown columns are
    // ignored. When a name occurs twice, the leftmost column wins.
    int* column = name == "term" ? &term : name == "translation" ? &translation : name == "note" ? &note : nullptr;
    if (column && *column < 0) *column = c;
  }
  if (term < 0 || translation < 0)
    throw EPlacedError(std::string("Dem Glossar fehlt die Spalte ") + (term < 0 ? "term" : "translation") +
                           " (die erste Zeile nennt die Spalten: term, translation, note)",
                       header.Line, file);
  std::vector<TGlossaryTerm> terms;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& fields = records[r].Fields;
    // A row shorter than the header, or a missing note column (-1), reads as an empty field.
    const auto field = [&](int c) { return c >= 0 && c < static_cast<int>(fields.size()) ? Trimmed(fields[c]) : ""; };
    const std::string t = field(term), tr = field(translation);
    // A row with neither term nor translation is skipped even if it has a note; a row with just
    // one of them is an error.
    if (t.empty() && tr.empty()) continue;
    if (t.empty() || tr.empty())
      throw EPlacedError(std::string("Im Glossar fehlt ") + (t.empty() ? "der Begriff (term)" : "die Übersetzung (translation)"),
                         records[r].Line, file);
    // Matching compares bytes with the game's texts, so both sides must be in the same code page.
    // The note is only shown and stays UTF-8.
    const auto termBytes = codePage.FromUtf8(t), translationBytes = codePage.FromUtf8(tr);
    if (!termBytes || !translationBytes)
      throw EPlacedError("„" + (termBytes ? tr : t) + "“ lässt sich in " + codePage.Name() + " nicht schreiben",
                         records[r].Line, file);
    // Tested before the term is added: exactly MaxGlossaryTerms terms pass, and the next filled
    // row is refused. Skipped rows do not count.
    if (static_cast<int>(terms.size()) >= MaxGlossaryTerms)
      throw EPlacedError("Das Glossar hat mehr als " + std::to_string(MaxGlossaryTerms) + " Begriffe", records[r].Line,
                         file);
    terms.push_back({records[r].Line, *termBytes, *translationBytes, field(note)});
  }
  return terms;
}

TGlossaryIndex::TGlossaryIndex(const std::vector<TGlossaryTerm>& terms, const TCodePage& codePage)
    : codePage_(codePage) {
  // The map hands its words over in sorted order, which the binary search in TermsIn relies on.
  std::map<std::string, std::vector<int>> byWord;
  for (const auto& t : terms) {
    const std::string folded = FoldedCase(codePage, t.Term);
    // The size before the push is the position the term is about to get in folded_.
    byWord[FirstWord(folded, codePage)].push_back(static_cast<int>(folded_.size()));
    folded_.push_back({&t, folded, FoldedCase(codePage, t.Translation)});
  }
  byFirstWord_.assign(byWord.begin(), byWord.end());
}

std::vector<const TGlossaryTerm*> TGlossaryIndex::TermsIn(std::string_view reference) const {
  const std::string ref = FoldedCase(codePage_, reference);
  std::vector<int> candidates;
  const auto add = [&](const std::string& word) {
    const auto at = std::lower_bound(byFirstWord_.begin(), byFirstWord_.end(), word,
                                     [](const auto& e, const std::string& w) { return e.first < w; });
    if (at != byFirstWord_.end() && at->first == word) candidates.insert(candidates.end(), at->second.begin(), at->second.end());
  };
  // The views point into ref, which must stay unchanged while they are used. Each term sits under
  // one word, so looking up each distinct word once keeps candidates free of duplicates.
  std::unordered_set<std::string_view> seen;
  for (std::size_t k = 0; k < ref.size();) {
    if (!InWord(codePage_, static_cast<unsigned char>(ref[k]))) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < ref.size() && InWord(codePage_, static_cast<unsigned char>(ref[end]))) ++end;
    const std::string_view word = std::string_view(ref).substr(k, end - k);
    if (seen.insert(word).second) add(std::string(word));
    k = end;
  }
  // Terms that begin with no letter ("#1") are keyed by "" and tried in every text.
  add("");
  // Candidates arrive in the order of the text's words. With police as term 0 and career as term
  // 1, "career police" collects 1, 0; sorting restores the glossary's order.
  std::sort(candidates.begin(), candidates.end());
  std::vector<const TGlossaryTerm*> found;
  // Sharing the first word is not enough: "police car" is a candidate for "police station" and is
  // dropped here.
  for (const int c : candidates)
    if (HasWord(ref, folded_[c].Term8, codePage_)) found.push_back(folded_[c].Term);
  return found;
}

// Takes a pointer as TermsIn returns it. The position comes from pointer subtraction, so the
// address of a copied term would not work.
const std::string& TGlossaryIndex::FoldedTranslation(const TGlossaryTerm* term) const {
  // The terms are one vector, folded_ in its order.
  return folded_[static_cast<std::size_t>(term - folded_.front().Term)].Translation8;
}

std::string GlossaryNote(const std::vector<const TGlossaryTerm*>& terms, const TCodePage& codePage) {
  std::string note;
  for (const auto* t : terms) {
    note += note.empty() ? "Glossar: " : "; ";
    note += codePage.ToUtf8(t->Term) + " = " + codePage.ToUtf8(t->Translation);
    if (!t->Note.empty()) note += " (" + t->Note + ")";
  }
  return note;
}

std::vector<TGlossaryHint> FindGlossaryHints(const std::vector<std::optional<std::string>>& texts,
                                             const std::vector<std::optional<std::string>>& reference,
                                             const std::vector<TGlossaryTerm>& terms, const TCodePage& codePage) {
  const TGlossaryIndex index(terms, codePage);
  std::vector<TGlossaryHint> hints;
  const int n = static_cast<int>(std::min(texts.size(), reference.size()));
  for (int i = 0; i < n; ++i) {
    if (!texts[i] || !reference[i] || texts[i]->empty() || reference[i]->empty()) continue;
    std::string text;  // folded when first needed
    for (const auto* term : index.TermsIn(*reference[i])) {
      if (text.empty()) text = FoldedCase(codePage, *texts[i]);
      // A plain substring is enough here, unlike for the term itself: "Polizei" is also satisfied
      // by "Polizeiauto".
      if (text.find(index.FoldedTranslation(term)) != std::string::npos) continue;
      hints.push_back({i, term});
    }
  }
  return hints;
}

}  // namespace vorlix::formats
