#include "cli/usageerror.h"

#include "install/errors.h"

namespace vorlix::cli {

std::string UsageErrorText(const TUsageErrorFacts& f) {
  using K = TUsageErrorKind;
  switch (f.Kind) {
    case K::UnknownFormat:
      return "Unbekanntes Format \"" + f.Value + "\" (möglich: csv, po, pot, xlsx, ods, xliff)";
    case K::UnknownCheckFormat: return "Unbekanntes Format \"" + f.Value + "\" für check (möglich: json, text)";
    case K::UnknownStatsFormat: return "Unbekanntes Format \"" + f.Value + "\" für stats (möglich: csv, json, table)";
    case K::UnknownExtension:
      return "Keines der Formate hat die Endung \"." + f.Value +
             "\" (möglich: .csv, .po, .pot, .xlsx, .ods, .xlf, .xliff; sonst --format nennen)";
    case K::UnknownEncoding:
      return "Unbekannte Kodierung \"" + f.Value + "\" (möglich: utf-8, windows-874, windows-1250 bis windows-1258)";
    case K::BadLanguageCode: return "Ungültiger Sprachcode \"" + f.Value + "\"";
    case K::FolderNotAName: return InstallErrorText({TInstallErrorKind::FolderNotAName, f.Value, f.CodePage});
    case K::EmptyContextItem: return "--context erwartet Sprachcodes durch Komma getrennt oder all, z. B. FRA,SPA";
    case K::SortedNotForXliff:
      return "--sorted gilt nur für CSV und .xlsx; XLIFF folgt der Reihenfolge der Spieldateien";
    case K::SortedNotForPo: return "--sorted gilt nur für CSV und .xlsx; PO folgt der Reihenfolge der Spieldateien";
    case K::ExcelOnlyForCsv: return "--excel gilt nur für CSV";
    case K::OdsOnlyRead: return ".ods wird nur gelesen; bitte als .xlsx exportieren (LibreOffice öffnet beides)";
    case K::SourceNotForPot: return "Eine .pot-Vorlage hat keine Übersetzungen; --source passt nur zu --format po";
    case K::XlsxNeedsOutput: return ".xlsx braucht eine Zieldatei (-o FILE.xlsx, -o - für die Standardausgabe)";
    case K::SourceOnlyForPoAndXlsx: return "--source gilt nur für PO und .xlsx";
    case K::StandardInputNeedsFormat:
      return "Von der Standardeingabe (-) braucht import --format (csv, po, xlsx, ods oder xliff)";
    case K::TheirsAndOurs: return "--theirs und --ours schließen einander aus";
    case K::EncodingOnlyForCsv:
      return "--encoding gilt nur für CSV; PO-Dateien und Arbeitsmappen nennen ihren Zeichensatz selbst";
    case K::OnlyTranslatedOnlyForXliff: return "--only-translated gilt nur für XLIFF";
  }
  return {};
}

}  // namespace vorlix::cli
