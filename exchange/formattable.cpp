/*
 * Keeps one table of format descriptions, built on first use, and answers lookups from it by enum
 * value or by name. The lookups scan the table in order and hand out references or pointers into
 * it, which stay valid until the program ends.
 */
#include "exchange/formattable.h"

#include "codepage/codepage.h"

#include <string>

namespace vorlix::formats {

const std::vector<TFormatInfo>& Formats() {
  static const std::vector<TFormatInfo> formats = [] {
    // The vector has its full size before any entry is referenced: growing it later could move the
    // entries and leave csv, po and the others dangling.
    std::vector<TFormatInfo> all(6);
    TFormatInfo& csv = all[0];
    csv = {TFormat::Csv, "csv", {"csv"}};
    csv.Imports = csv.Exports = csv.ToStream = csv.TakesSorted = csv.TakesExcel = csv.TakesEncoding = true;
    TFormatInfo& po = all[1];
    po = {TFormat::Po, "po", {"po"}};
    po.Imports = po.Exports = po.ToStream = po.TakesSource = po.Gettext = true;
    TFormatInfo& pot = all[2];
    pot = {TFormat::Pot, "pot", {"pot"}};
    pot.Imports = pot.Exports = pot.ToStream = pot.Gettext = true;
    TFormatInfo& xlsx = all[3];
    xlsx = {TFormat::Xlsx, "xlsx", {"xlsx"}};
    xlsx.Imports = xlsx.Exports = xlsx.TakesSource = xlsx.TakesSorted = true;
    TFormatInfo& ods = all[4];
    ods = {TFormat::Ods, "ods", {"ods"}};
    ods.Imports = true;
    TFormatInfo& xliff = all[5];
    xliff = {TFormat::Xliff, "xliff", {"xliff", "xlf"}};
    xliff.Imports = xliff.Exports = xliff.ToStream = xliff.TakesSource = xliff.TakesOnlyTranslated = true;
    return all;
  }();
  return formats;
}

const TFormatInfo& InfoOf(TFormat format) {
  for (const TFormatInfo& info : Formats())
    if (info.Format == format) return info;
  // A value without a row of its own gets the first entry, CSV.
  return Formats().front();
}

const TFormatInfo* FormatNamed(std::string_view name) {
  // Just the asked name is lowered, so "XLF" finds xliff, while names and endings in the table
  // must be in small letters.
  const std::string lower = LowerAscii(std::string(name));
  for (const TFormatInfo& info : Formats()) {
    if (lower == info.Name) return &info;
    for (const std::string_view ending : info.Endings)
      if (lower == ending) return &info;
  }
  return nullptr;
}

}  // namespace vorlix::formats
