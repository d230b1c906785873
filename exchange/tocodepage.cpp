/*
 * Converts UTF-8 through one helper that returns the bytes or fills in the facts of the failure.
 * The two public overloads differ only in what they do with these facts: one turns them into a
 * message, the other throws them with the line. ShownCharacter stands apart and renders a code
 * point for messages.
 */
#include "exchange/tocodepage.h"

#include "exchange/errors.h"
#include "exchange/placederror.h"
#include "codepage/codepage.h"

namespace vorlix::formats {

std::string ShownCharacter(char32_t cp) {
  // Nothing to see: controls, the C1 range, spaces and marks of zero width, surrogates.
  const bool invisible = cp < 0x21 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || (cp >= 0x2000 && cp <= 0x200F) ||
                         (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF ||
                         cp > 0x10FFFF;
  // This also keeps surrogates and values above 0x10FFFF, which have no valid UTF-8 form, from
  // being encoded below.
  if (invisible) return CodePointName(cp);
  std::string utf8;
  AppendCodePointUtf8(utf8, cp);
  return "\xE2\x80\x9E" + utf8 + "\xE2\x80\x9C (" + CodePointName(cp) + ")";
}

namespace {

// The text in `codePage`, or nothing and the facts of why not in `why`.
std::optional<std::string> ToCodePage(const std::string& utf8, TFormatErrorFacts& why, const TCodePage& codePage) {
  TEncodeFailure failure;
  if (auto bytes = codePage.FromUtf8(utf8, &failure)) return bytes;
  // Broken UTF-8 is tested first, so a code point of 0 counts as a zero character only when the
  // encoding was not at fault.
  why.Kind = failure.BrokenUtf8          ? TFormatErrorKind::TextNotUtf8
             : failure.CodePoint == 0 ? TFormatErrorKind::TextZeroCharacter
                                      : TFormatErrorKind::TextUnrepresentable;
  why.CodePoint = failure.CodePoint;
  why.Other = codePage.Name();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ToCodePage(const std::string& utf8, std::string& why, const TCodePage& codePage) {
  TFormatErrorFacts facts;
  if (auto bytes = ToCodePage(utf8, facts, codePage)) return bytes;
  why = FormatErrorText(facts);
  return std::nullopt;
}

std::string ToCodePage(const std::string& utf8, int line, const TCodePage& codePage) {
  // The kind set here is provisional: on failure the helper replaces it, while the line stays for
  // the exception.
  TFormatErrorFacts facts = FormatFacts(TFormatErrorKind::Text, line);
  if (auto bytes = ToCodePage(utf8, facts, codePage)) return *bytes;
  throw EPlacedError(std::move(facts));
}

}  // namespace vorlix::formats
