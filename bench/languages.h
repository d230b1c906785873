#pragma once
// Generated languages to measure with, written to a scratch game folder.

#include "text/table.h"

#include <string>

namespace vorlix::bench {

enum class TShape {
  WorstCase,  // 4096 entries, keys 8-40 bytes with long shared prefixes and many equal keys, texts 0-2000 bytes
  Typical,    // about 2000 entries, texts around 60 bytes
};

// Fills the table (in file order) with a language of this shape; the same every time.
void Generate(TShape shape, TTextTable& table);

// The table as the program holds it: the language of this shape written to
// a scratch game folder and loaded from there.
void GenerateLoaded(TShape shape, TTextTable& table);

// A game folder in the system's temporary folder holding text.dbg,
// text.ENG and unicodeText.ENG of the shape. Removed with the object.
class TBenchGame {
public:
  explicit TBenchGame(TShape shape);
  ~TBenchGame();
  const std::string& Dir() const { return dir_; }
  std::string TextFile(const std::string& name) const { return dir_ + "/Text/" + name; }

private:
  std::string dir_;
};

}  // namespace vorlix::bench
