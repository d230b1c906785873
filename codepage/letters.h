#pragma once
// The letters of a code page beyond ASCII: which bytes are capitals, small
// letters or letters without case, and one case for comparing texts without
// regard to it, as the translators' languages have it ("Ą" and "ą", "Й" and
// "й"). The game's names, keys and codes keep their own rule, a-z and A-Z
// only (UpperAscii).

#include "codepage/codepage.h"

#include <string>
#include <string_view>

namespace vorlix {

enum class TLetterKind : unsigned char { None, Capital, Small, Caseless };

// What the byte is in `codePage`; ASCII a-z and A-Z included.
TLetterKind LetterOf(const TCodePage& codePage, unsigned char byte);

// The byte of the letter's small form where the code page holds it (Ś to ś,
// ı to i, ς to σ); every other byte unchanged. Two texts that differ only in
// case have the same folded bytes.
unsigned char FoldedCase(const TCodePage& codePage, unsigned char byte);
std::string FoldedCase(const TCodePage& codePage, std::string_view bytes);

// The byte of the letter's capital where the code page holds it (ś to Ś, ÿ
// to Ÿ in Windows-1252); every other byte unchanged.
unsigned char CapitalCase(const TCodePage& codePage, unsigned char byte);

}  // namespace vorlix
