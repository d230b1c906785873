/*
 * Answers, for a byte in a given code page, whether it is a letter and what its folded and capital
 * forms are. The rules are kept per Unicode character in one sorted table; Make projects them onto
 * the 256 bytes of a code page, and LettersOf keeps each projection for later calls. Results are
 * always bytes of the same code page, so changing case never changes a text's length.
 */
#include "codepage/letters.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace vorlix {

namespace {

struct TLetterEntry {
  char16_t Char;
  char Kind;  // 'U', 'L' or 'O'
  char16_t Capital, Small;
};

// The entries must be in ascending order of Char, or the binary search in EntryOf misses letters.
constexpr TLetterEntry kLetters[] = {
#include "codepage/letters.inc"
};

const TLetterEntry* EntryOf(char32_t c) {
  const auto* end = std::end(kLetters);
  const auto* it = std::lower_bound(std::begin(kLetters), end, c,
                                    [](const TLetterEntry& e, char32_t v) { return e.Char < v; });
  return it != end && it->Char == c ? it : nullptr;
}

char32_t CapitalOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (const auto* e = EntryOf(c)) return e->Capital;
  return c;
}

// Characters without an entry come back unchanged, as in CapitalOf.
char32_t SmallOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (const auto* e = EntryOf(c)) return e->Small;
  return c;
}

struct TLetters {
  std::array<TLetterKind, 256> Kind{};
  std::array<unsigned char, 256> Folded{};
  std::array<unsigned char, 256> Capital{};
};

TLetters Make(const TCodePage& codePage) {
  TLetters t;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t c = codePage.ToUnicode(byte);
    // Each byte starts as its own form, so non-letters, and letters whose other form has no byte,
    // map to themselves.
    t.Folded[byte] = byte;
    t.Capital[byte] = byte;
    if (c >= 'a' && c <= 'z') {
      t.Kind[byte] = TLetterKind::Small;
    } else if (c >= 'A' && c <= 'Z') {
      t.Kind[byte] = TLetterKind::Capital;
    } else if (const auto* e = b >= 0x80 && codePage.Defined(byte) ? EntryOf(c) : nullptr) {
      // Any mark other than 'U' or 'L' counts as caseless.
      t.Kind[byte] = e->Kind == 'U' ? TLetterKind::Capital : e->Kind == 'L' ? TLetterKind::Small : TLetterKind::Caseless;
    } else {
      continue;
    }
    // Through the capital, so that letters with one capital fold together
    // (ς and σ under Σ, ı and i under I); the small form itself when the
    // code page lacks the other.
    for (const char32_t folded : {SmallOf(CapitalOf(c)), SmallOf(c)}) {
      // The first form that has a byte wins. For 'A', 0x41, the small form 'a' is found at once
      // and Folded becomes 0x61. Byte 0 is refused so that no letter turns into a terminator.
      if (const auto to = codePage.FromUnicode(folded); to && *to != 0) {
        t.Folded[byte] = *to;
        break;
      }
    }
    if (const auto to = codePage.FromUnicode(CapitalOf(c)); to && *to != 0) t.Capital[byte] = *to;
  }
  return t;
}

// The lock covers finding and making; the reference may be used after it is released because map
// nodes do not move and entries are never changed or erased. The key is the number alone, so no
// two code pages may share one.
const TLetters& LettersOf(const TCodePage& codePage) {
  static std::mutex lock;
  static std::map<int, TLetters> made;
  const std::lock_guard<std::mutex> hold(lock);
  auto it = made.find(codePage.Number());
  if (it == made.end()) it = made.emplace(codePage.Number(), Make(codePage)).first;
  return it->second;
}

}  // namespace

TLetterKind LetterOf(const TCodePage& codePage, unsigned char byte) { return LettersOf(codePage).Kind[byte]; }

unsigned char FoldedCase(const TCodePage& codePage, unsigned char byte) { return LettersOf(codePage).Folded[byte]; }

unsigned char CapitalCase(const TCodePage& codePage, unsigned char byte) { return LettersOf(codePage).Capital[byte]; }

std::string FoldedCase(const TCodePage& codePage, std::string_view bytes) {
  // Fetched once for the whole text, so the lock is taken once and not for every byte.
  const TLetters& t = LettersOf(codePage);
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(t.Folded[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace vorlix
