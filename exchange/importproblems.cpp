/*
 * Turns the problems collected during an import into a single exception whose text lists them.
 * TImportProblems gathers them, NameKeys fills in missing keys, and RaiseIfAny throws a sorted
 * copy. NameKeys has to run before RaiseIfAny, because the text is composed when the exception is
 * built.
 */
#include "exchange/importproblems.h"

#include "textutil/pictures.h"
#include "codepage/codepage.h"

#include <algorithm>

namespace vorlix::formats {

namespace {

std::string ProblemText(const TImportProblem& p) {
  std::string text;
  if (!p.Cell.empty()) text += "Zelle " + p.Cell + (p.Key.empty() ? ": " : ", ");
  if (!p.Key.empty()) text += "Schlüssel \"" + p.Key + "\": ";
  return text + p.Text;
}

// The lines after the first: the rest, with their places, then what was left out.
std::string Rest(const std::vector<TImportProblem>& problems, const std::string& file) {
  std::string rest;
  // The first problem is already in the caller's text, so the loop starts at 1. With 25 problems
  // it adds 19 lines, then "… und 5 weitere Probleme", then the total of 25.
  const int shown = std::min<int>(ShownProblems, static_cast<int>(problems.size()));
  for (int k = 1; k < shown; ++k) rest += "\n" + PlacedText(file, problems[k].Line, ProblemText(problems[k]));
  const int more = static_cast<int>(problems.size()) - shown;
  if (more > 0) rest += "\n… und " + std::to_string(more) + (more == 1 ? " weiteres Problem" : " weitere Probleme");
  if (problems.size() > 1)
    rest += "\n" + std::to_string(problems.size()) + " Probleme in der Datei; nichts wurde gespeichert";
  return rest;
}

TImportProblem First(const std::vector<TImportProblem>& problems) {
  return problems.empty() ? TImportProblem{} : problems.front();
}

TFormatErrorFacts ProblemFacts(const std::vector<TImportProblem>& problems, std::string file) {
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::Problems);
  // The first problem goes in without its place, which the base class puts in front from Line and
  // File.
  f.Text = ProblemText(First(problems)) + Rest(problems, file);
  if (First(problems).Line > 0) f.Line = First(problems).Line;
  f.File = std::move(file);
  return f;
}

}  // namespace

// The base is initialised before problems_, so ProblemFacts still reads the full vector before it
// is moved away.
EImportProblems::EImportProblems(std::vector<TImportProblem> problems, std::string file)
    : EPlacedError(ProblemFacts(problems, std::move(file))),
      problems_(std::move(problems)) {}

EImportProblems EImportProblems::InFile(const std::string& file) const {
  // Built anew, since the file name also stands in each further line of the text.
  return File().empty() ? EImportProblems(problems_, file) : *this;
}

void TImportProblems::NameKeys(const TTextTable& table, const TCodePage& codePage) {
  const std::vector<int> slotOf = table.FileOrder();
  for (auto& p : all_)
    if (p.Key.empty() && p.Index && *p.Index >= 0 && *p.Index < table.TextCount)
      p.Key = ShownKey(table.Texts[slotOf[*p.Index]].Key, codePage);
}

void TImportProblems::RaiseIfAny() const {
  if (all_.empty()) return;
  std::vector<TImportProblem> sorted = all_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.Line < b.Line; });
  throw EImportProblems(std::move(sorted));
}

}  // namespace vorlix::formats
