#pragma once
// `stats`: how far each language is translated, for people or for scripts.

#include "install/installation.h"
#include <iosfwd>
#include <string>
#include <vector>

namespace vorlix::cli {

struct TStatsOptions {
  std::vector<std::string> Codes;  // empty: every language of the game
  std::string Source;              // reference language; empty: ENG when the game has it
  std::string Format;              // "" (a table) or "csv"
};

// One row per language: entries, empty, equal to the reference, translated,
// words, characters and the share translated. Reads only.
int CmdStats(const TGame& game, const TStatsOptions& opt, std::ostream& out);

}  // namespace vorlix::cli
