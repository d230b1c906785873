#include "spelling/words.h"

#include "codepage/letters.h"
#include "textutil/placeholders.h"

namespace vorlix::spelling {

namespace {

bool IsLetter(const TCodePage& codePage, unsigned char c) { return LetterOf(codePage, c) != TLetterKind::None; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool InRun(const TCodePage& codePage, unsigned char c) { return IsLetter(codePage, c) || IsDigit(c) || c == '_'; }

bool IsJoiner(const TCodePage& codePage, unsigned char c) {
  if (c == '\'' || c == '-') return true;
  const char32_t u = codePage.ToUnicode(c);
  return u == U'\u2019' || u == U'\u2010' || u == U'\u2011';
}

// Where a placeholder starting at text[i] == '%' ends, as textutil takes it
// apart, within MaxPlaceholderBytes.
std::size_t PlaceholderEnd(std::string_view text, std::size_t i) {
  // The first placeholder of the text from here is this one.
  const auto found = formats::PrintfPlaceholders(text.substr(i, MaxPlaceholderBytes));
  return found.empty() ? i + 1 : i + found.front().size();
}

}  // namespace

bool InPlaceholder(std::string_view text, std::size_t at) {
  const std::size_t lo = at > MaxPlaceholderBytes ? at - MaxPlaceholderBytes : 0;
  for (std::size_t p = text.find('%', lo); p < at; p = text.find('%', p + 1))
    if (PlaceholderEnd(text, p) > at) return true;
  return false;
}

std::vector<TWordSpan> WordsBetween(std::string_view text, std::size_t from, std::size_t to, const TCodePage& codePage) {
  const std::size_t n = text.size();
  to = std::min(to, n);
  // Back to the start of the text or just after a space or a control byte
  // that no placeholder can hold ("% d", "%5\n" hold one): from there the
  // runs and placeholders are taken apart as in the whole text.
  from = std::min(from, n);
  for (;;) {
    while (from > 0 && static_cast<unsigned char>(text[from - 1]) > 0x20) --from;
    if (from == 0 || !InPlaceholder(text, from - 1)) break;
    --from;
  }
  std::vector<TWordSpan> words;
  std::size_t i = from;
  while (i < n && i <= to) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      i = PlaceholderEnd(text, i);
      continue;
    }
    if (!InRun(codePage, c)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    bool word = true;
    for (;;) {
      while (i < n && InRun(codePage, static_cast<unsigned char>(text[i]))) {
        if (!IsLetter(codePage, static_cast<unsigned char>(text[i]))) word = false;
        ++i;
      }
      if (i + 1 < n && IsJoiner(codePage, static_cast<unsigned char>(text[i])) &&
          InRun(codePage, static_cast<unsigned char>(text[i + 1]))) {
        ++i;
        continue;
      }
      break;
    }
    if (word && i - start >= 2) words.push_back({start, i - start});
  }
  return words;
}

std::vector<TWordSpan> WordsOf(std::string_view text, const TCodePage& codePage) {
  return WordsBetween(text, 0, text.size(), codePage);
}

}  // namespace vorlix::spelling
