// The spelling's readers of strangers' bytes on arbitrary input: a team's
// word list either gives words (each UTF-8, within the bounds, no line
// break, no comment) or raises its German error with the line; and the
// words of a text, taken in the code page the first byte picks, lie inside
// the text in order, and around any change are those of the whole text.

#include "fuzz/check.h"
#include "spelling/errors.h"
#include "spelling/wordlist.h"
#include "spelling/words.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace vorlix;
using namespace vorlix::spelling;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto words = ParseWordList(bytes, "w.txt");
    FUZZ_CHECK(words.size() <= static_cast<std::size_t>(MaxListWords));
    for (const auto& w : words) {
      FUZZ_CHECK(!w.empty() && w.size() <= static_cast<std::size_t>(MaxWordBytes));
      FUZZ_CHECK(!FirstBrokenUtf8(w));
      FUZZ_CHECK(w.find('\n') == std::string::npos && w.front() != '#');
    }
  } catch (const ESpellingError& e) {
    FUZZ_CHECK(e.Facts().Line >= 1);
    FUZZ_CHECK(e.Facts().File == "w.txt");
    FUZZ_CHECK(!SpellingErrorText(e.Facts()).empty());
  }

  if (bytes.empty()) return 0;
  const auto& numbers = TCodePage::Numbers();
  const TCodePage cp = *TCodePage::Find(numbers[static_cast<unsigned char>(bytes[0]) % numbers.size()]);
  const std::string_view text = std::string_view(bytes).substr(1);
  const auto all = WordsOf(text, cp);
  std::size_t end = 0;
  for (const auto& w : all) {
    FUZZ_CHECK(w.Length >= 2 && w.Start >= end && w.Start + w.Length <= text.size());
    end = w.Start + w.Length;
  }
  const std::size_t from = text.empty() ? 0 : static_cast<unsigned char>(bytes[0]) * 131 % text.size();
  const std::size_t to = std::min(text.size(), from + 3);
  for (const auto& w : WordsBetween(text, from, to, cp))
    FUZZ_CHECK(std::find(all.begin(), all.end(), w) != all.end());
  for (const auto& w : all)
    if (w.Start + w.Length >= from && w.Start <= to) {
      const auto some = WordsBetween(text, from, to, cp);
      FUZZ_CHECK(std::find(some.begin(), some.end(), w) != some.end());
    }
  return 0;
}
