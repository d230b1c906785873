/*
 * Judges texts one by one and then as a whole table. TextProblems looks at a text alone and, given
 * a reference, at the pair; CheckChanged runs it on the changed entries, then runs FindHints over
 * all entries and keeps what touches a changed one. Tables are read by file position through
 * FileOrder(), and problems carry that position as their index.
 */
#include "commands/entrychecks.h"

#include "textutil/numbertext.h"
#include "exchange/changes.h"
#include "textutil/placeholders.h"
#include "codepage/codepage.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace vorlix::formats {

namespace {

std::string Joined(const std::vector<std::string>& items, const char* none) {
  if (items.empty()) return none;
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : " ") + s;
  return out;
}

}  // namespace

std::vector<std::string> TextProblems(const std::string& text, const std::string* reference,
                                      const std::string& refCode) {
  std::vector<std::string> problems;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Without the cast a signed char from 0x80 up would be negative and pass for a control
    // character. Only the first hit is reported, counted from 1: a tab in "ab\tc" is at 3.
    const auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x20 && c != '\r' && c != '\n') {
      problems.push_back("Steuerzeichen " + HexText(c, 2) + " an Stelle " + std::to_string(k + 1));
      break;
    }
  }
  for (std::size_t k = 0; k < text.size(); ++k) {
    // The end of the text is tested first, so text[k + 1] is never read past it; a CR as the last
    // byte counts as bare.
    if (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')) {
      problems.push_back("CR ohne LF an Stelle " + std::to_string(k + 1));
      break;
    }
  }
  if (!reference) return problems;
  // Spreadsheets and translation editors give bare LF; the game breaks lines with CR LF.
  const std::size_t bareLf = FindBareLf(text);
  // A bare LF is a problem only where the reference itself breaks with CR LF.
  if (bareLf != std::string::npos && reference->find("\r\n") != std::string::npos)
    problems.push_back("LF ohne CR an Stelle " + std::to_string(bareLf + 1) + ", in " + Cp1252ToUtf8(refCode) +
                       " mit CR LF");
  const auto mine = PrintfPlaceholders(text);
  const auto theirs = PrintfPlaceholders(*reference);
  if (mine != theirs)
    problems.push_back("Platzhalter " + Joined(mine, "keine") + ", in " + Cp1252ToUtf8(refCode) + " aber " +
                       Joined(theirs, "keine"));
  return problems;
}

TChangedChecks CheckChanged(const TTextTable& table, const std::vector<int>& changed, const TTextTable* reference,
                            const std::string& refCode, double maxRatio) {
  TChangedChecks checks;
  if (changed.empty()) return checks;
  // With different entry counts, positions would pair unrelated entries, so the reference is then
  // ignored.
  const bool compare = reference && reference->TextCount == table.TextCount;
  const std::vector<int> slotOf = table.FileOrder();
  const std::vector<int> refSlotOf = compare ? reference->FileOrder() : std::vector<int>();
  // An entry changed twice is checked once, in file order: {7, 3, 7} becomes {3, 7}. Each position
  // must lie within the table.
  std::vector<int> entries = changed;
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  for (const int i : entries) {
    const std::string* ref = compare ? &reference->Texts[refSlotOf[i]].Text : nullptr;
    for (auto& what : TextProblems(table.Texts[slotOf[i]].Text, ref, refCode)) checks.Problems.push_back({i, what});
  }
  if (!compare) return checks;
  checks.ReferenceCode = refCode;
  // One element per file position, so an index in a hint also finds its text, reference and key.
  for (int i = 0; i < table.TextCount; ++i) {
    checks.Texts.emplace_back(table.Texts[slotOf[i]].Text);
    checks.ReferenceTexts.emplace_back(reference->Texts[refSlotOf[i]].Text);
    checks.Keys.emplace_back(table.Texts[slotOf[i]].Key);
  }
  const THints all = FindHints(checks.Texts, checks.ReferenceTexts, maxRatio);
  const std::set<int> isChanged(entries.begin(), entries.end());
  // A group is kept whole when one member changed, so it can also name unchanged entries.
  for (const auto& g : all.Groups)
    if (std::any_of(g.Entries.begin(), g.Entries.end(), [&](int i) { return isChanged.count(i) > 0; }))
      checks.Hints.Groups.push_back(g);
  for (const auto& h : all.Lengths)
    if (isChanged.count(h.Index)) checks.Hints.Lengths.push_back(h);
  return checks;
}

}  // namespace vorlix::formats
