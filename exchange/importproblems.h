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

// The problems of one file (kind Problems, TImportProblem in errors.h):
// printed one per line, "FILE:LINE: Zelle C6, Schlüssel "KEY": text", then
// how many were not shown. what() holds them all; Line() is that of the first.
class EImportProblems : public EPlacedError {
public:
  explicit EImportProblems(std::vector<TImportProblem> problems, std::string file = {});
  const std::vector<TImportProblem>& Problems() const noexcept { return Facts().Problems; }
  EImportProblems InFile(const std::string& file) const;
};

class TImportProblems {
public:
  void Add(TImportProblem problem) { all_.push_back(std::move(problem)); }
  void Add(int line, TFormatErrorFacts facts) { all_.push_back({line, {}, std::nullopt, {}, std::move(facts)}); }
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
