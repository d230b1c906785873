/*
 * Compares the code page a file records with the one in force and raises EPlacedError when they
 * differ or the recorded one is unknown. A record that is empty or only blanks passes, as there is
 * nothing to compare.
 */
#include "formats/recordedcodepage.h"

#include "codepage/systemcodepage.h"
#include "formats/placederror.h"

#include <string>

namespace vorlix::formats {

void RefuseOtherCodePage(std::string_view recorded, const TCodePage& inForce) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!recorded.empty() && blank(recorded.front())) recorded.remove_prefix(1);
  while (!recorded.empty() && blank(recorded.back())) recorded.remove_suffix(1);
  if (recorded.empty()) return;
  const auto cp = ParseCodePage(recorded);
  // The message quotes at most 20 bytes, so a long value cannot flood it.
  if (!cp)
    throw EPlacedError("die Datei nennt als Codepage \"" + std::string(recorded.substr(0, 20)) +
                       "\", die es nicht gibt (möglich: 874, 1250 bis 1258)");
  if (*cp == inForce) return;
  throw EPlacedError("die Datei wurde in " + cp->Name() + " exportiert, eingestellt ist " + inForce.Name() +
                     "; mit --codepage " + std::to_string(cp->Number()) + " einlesen");
}

}  // namespace vorlix::formats
