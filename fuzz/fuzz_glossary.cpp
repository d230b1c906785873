// The glossary reader on arbitrary bytes, as CSV: it either gives terms
// (each with a term, a translation and its line, within the bound) or raises
// EPlacedError naming the file; the terms found are then held against a
// small language and each hint names an entry and a term of the glossary.

#include "fuzz/check.h"
#include "commands/glossary.h"
#include "exchange/placederror.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace vorlix;
using namespace vorlix::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TCodePage cp = TCodePage::Windows1252();
  std::vector<TGlossaryTerm> terms;
  try {
    terms = ParseGlossary(bytes, TGlossaryKind::Csv, "g.csv", cp);
  } catch (const EPlacedError& e) {
    FUZZ_CHECK(!e.Text().empty());
    FUZZ_CHECK(e.File() == "g.csv");
    return 0;
  }
  FUZZ_CHECK(terms.size() <= static_cast<std::size_t>(MaxGlossaryTerms));
  for (const auto& t : terms) FUZZ_CHECK(!t.Term.empty() && !t.Translation.empty() && t.Line >= 1);
  const std::vector<std::optional<std::string>> reference = {"The police car", "Main Menu", std::nullopt, "x"};
  const std::vector<std::optional<std::string>> texts = {"Der Wagen", "Hauptmen\xfc", "y", std::nullopt};
  for (const auto& h : FindGlossaryHints(texts, reference, terms, cp)) {
    FUZZ_CHECK(h.Index >= 0 && h.Index < 2);
    FUZZ_CHECK(h.Term >= terms.data() && h.Term < terms.data() + terms.size());
  }
  return 0;
}
