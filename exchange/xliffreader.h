#pragma once
// The one place that parses XLIFF, with expat. It only collects what a
// trans-unit says; what that means for the game's texts is xliff.cpp's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

struct TXliffUnit {
  int Line = 0;                        // where its <trans-unit> begins
  std::optional<std::string> Id;       // UTF-8, as the attributes hold them
  std::optional<std::string> Resname;
  std::optional<std::string> Restype;
  // A <context context-type="sourcefile"> of a location context group: where
  // translate-toolkit's po2xliff keeps the PO reference it came from.
  std::optional<std::string> Location;
  std::optional<std::string> State;    // the target's state attribute
  // The texts of its <note>s whose from names the developer (as ours, and
  // those translate-toolkit makes of a PO's extracted comments), UTF-8.
  std::vector<std::string> DeveloperNotes;
  std::string Source;                  // UTF-8
  std::optional<std::string> Target;   // nothing when the unit has no <target>
};

// The trans-units of an XLIFF 1.x document, in document order. A document
// type declaration (and with it every entity of its own) is refused, as are
// elements inside <source> and <target>, more units than a language has
// entries and nesting deeper than any XLIFF needs. Raises EPlacedError with
// the line.
std::vector<TXliffUnit> ParseXliffUnits(std::string_view bytes);

}  // namespace vorlix::formats
