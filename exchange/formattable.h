#pragma once
// The exchange formats, and for each what it is called, which file endings
// mean it, whether it is read and written and which options it takes: one
// table that the commands ask, as a translation tool registers its formats.

#include <string_view>
#include <vector>

namespace vorlix::formats {

enum class TFormat { Csv, Po, Pot, Xlsx, Ods, Xliff };

struct TFormatInfo {
  TFormat Format;
  std::string_view Name;                   // as --format names it
  std::vector<std::string_view> Endings;   // the file endings that mean it, small letters
  bool Imports = false;
  bool Exports = false;
  bool ToStream = false;        // exported to standard output too (a workbook needs a file)
  bool TakesSource = false;     // export --source: a reference language beside each text
  bool TakesSorted = false;     // export --sorted
  bool TakesExcel = false;      // export --excel
  bool TakesEncoding = false;   // import --encoding
  bool TakesOnlyTranslated = false;  // import --only-translated
  bool Gettext = false;         // a PO file or template, read and written through gettext
};

// Every format, in the order help lists them.
const std::vector<TFormatInfo>& Formats();
const TFormatInfo& InfoOf(TFormat format);
// The format a --format value or a file ending names, without regard to case; null for none.
const TFormatInfo* FormatNamed(std::string_view name);

}  // namespace vorlix::formats
