#pragma once
// Everything wrong with a file to import, collected so that the user learns
// all of it at once rather than one problem per run.

#include "codepage/codepage.h"
#include "exchange/placederror.h"
#include "text/table.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

struct TImportProblem {
  int Line = 0;      // counted from 1; 0 when no line is concerned (a workbook's row)
  std::string Cell;  // a workbook's cell ("C6"), else empty
  std::optional<int> Index;  // the entry concerned, when known
  std::string Key;   // its key (UTF-8), when known
  std::string Text;
};

// At most this many problems are shown; the rest are counted.
inline constexpr int ShownProblems = 20;

// The problems of one file: printed one per line, "FILE:LINE: Zelle C6,
// Schlüssel "KEY": text", then how many were not shown. what() holds them
// all; Line() and the other fields are those of the first.
class EImportProblems : public EPlacedError {
public:
  explicit EImportProblems(std::vector<TImportProblem> problems, std::string file = {});
  const std::vector<TImportProblem>& Problems() const noexcept { return problems_; }
  EImportProblems InFile(const std::string& file) const;

private:
  std::vector<TImportProblem> problems_;
};

class TImportProblems {
public:
  void Add(TImportProblem problem) { all_.push_back(std::move(problem)); }
  void Add(int line, std::string text) { all_.push_back({line, {}, std::nullopt, {}, std::move(text)}); }
  bool Empty() const { return all_.empty(); }
  const std::vector<TImportProblem>& All() const { return all_; }
  // Fills in the key of every problem that names an entry of `table` but no key.
  void NameKeys(const TTextTable& table, const TCodePage& codePage);
  // Raises EImportProblems when there are any, in the order of their places.
  void RaiseIfAny() const;

private:
  std::vector<TImportProblem> all_;
};

}  // namespace vorlix::formats
