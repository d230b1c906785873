#include "exchange/importproblems.h"

#include "textutil/pictures.h"
#include "codepage/codepage.h"

#include <algorithm>

namespace vorlix::formats {

namespace {

TFormatErrorFacts ProblemFacts(std::vector<TImportProblem> problems, std::string file) {
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::Problems);
  if (!problems.empty() && problems.front().Line > 0) f.Line = problems.front().Line;
  f.File = std::move(file);
  f.Problems = std::move(problems);
  return f;
}

}  // namespace

EImportProblems::EImportProblems(std::vector<TImportProblem> problems, std::string file)
    : EPlacedError(ProblemFacts(std::move(problems), std::move(file))) {}

EImportProblems EImportProblems::InFile(const std::string& file) const {
  return File().empty() ? EImportProblems(Problems(), file) : *this;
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
