/*
 * Trims the code page a file records, parses it and compares it with the one in force; a blank
 * value or an equal code page returns quietly, anything else throws.
 */
#include "exchange/recordedcodepage.h"

#include "codepage/systemcodepage.h"
#include "exchange/errors.h"
#include "exchange/placederror.h"

#include <string>

namespace vorlix::formats {

void RefuseOtherCodePage(std::string_view recorded, const TCodePage& inForce) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!recorded.empty() && blank(recorded.front())) recorded.remove_prefix(1);
  while (!recorded.empty() && blank(recorded.back())) recorded.remove_suffix(1);
  if (recorded.empty()) return;
  const auto cp = ParseCodePage(recorded);
  if (!cp) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::UnknownCodePage);
    // At most the first 20 bytes of the file's value go into the message, so a long field cannot
    // flood it.
    f.Name = recorded.substr(0, 20);
    throw EPlacedError(std::move(f));
  }
  if (*cp == inForce) return;
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::OtherCodePage);
  f.Name = cp->Name();
  f.Other = inForce.Name();
  f.Value = cp->Number();
  throw EPlacedError(std::move(f));
}

}  // namespace vorlix::formats
