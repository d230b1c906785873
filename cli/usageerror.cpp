/*
 * Turns the facts of a wrong call into its one German message. The kind picks the sentence, and
 * the text reads just the fields that this kind fills in, so whoever throws and the case here must
 * agree on those fields. Kinds found by the argument parser may come with an empty name or value,
 * and their sentences then close without the missing part. Nothing is printed or stored here.
 */
#include "cli/usageerror.h"

#include "install/errors.h"

namespace vorlix::cli {

namespace {

// "a, b oder c" with between = ", " and last = " oder ".
std::string Listed(const std::vector<std::string>& names, const std::string& between, const std::string& last) {
  // The first name is tested before the last, so a single name gets no separator. With ", " and "
  // oder ", two names give "a oder b" and three give "a, b oder c"; an empty list gives "".
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : i + 1 == names.size() ? last : between) + names[i];
  return list;
}

// ": --output DATEI", or "" when the parser named nothing.
std::string Named(const std::string& name, const std::string& valueName = {}) {
  // Without a name the value's name is dropped too, since "DATEI" alone would not tell which
  // option is meant.
  return name.empty() ? std::string() : ": " + name + (valueName.empty() ? "" : " " + valueName);
}

}  // namespace

// EWithFacts takes this function as a template argument, so its signature is tied to EUsageError.
// It works from the facts alone and can be called again at any time with the same result.
std::string UsageErrorText(const TUsageErrorFacts& f) {
  using K = TUsageErrorKind;
  // There is no default label, so a compiler that checks switches over enums can point out a new
  // kind that has no text yet.
  switch (f.Kind) {
    case K::UnknownFormat:
      return "Unbekanntes Format \"" + f.Value + "\" (möglich: csv, po, pot, xlsx, ods, xliff)";
    case K::UnknownCheckFormat: return "Unbekanntes Format \"" + f.Value + "\" für check (möglich: json, text)";
    case K::UnknownStatsFormat: return "Unbekanntes Format \"" + f.Value + "\" für stats (möglich: csv, json, table)";
    // The value comes without its dot; the text supplies it, so "doc" is shown as ".doc".
    case K::UnknownExtension:
      return "Keines der Formate hat die Endung \"." + f.Value +
             "\" (möglich: .csv, .po, .pot, .xlsx, .ods, .xlf, .xliff; sonst --format nennen)";
    case K::UnknownEncoding:
      return "Unbekannte Kodierung \"" + f.Value +
             "\" (möglich: utf-8, windows-874, windows-1250 bis windows-1258, iso-8859-1 bis iso-8859-16, koi8-r, "
             "koi8-u)";
    case K::BadLanguageCode: return "Ungültiger Sprachcode \"" + f.Value + "\"";
    // The wording belongs to the install errors. The code page goes along because the message
    // there is built from the folder and the code page of names.
    case K::FolderNotAName: return InstallErrorText({TInstallErrorKind::FolderNotAName, f.Value, f.CodePage});
    case K::EmptyContextItem: return "--context erwartet Sprachcodes durch Komma getrennt oder all, z. B. FRA,SPA";
    case K::SortedNotForXliff:
      return "--sorted gilt nur für CSV und .xlsx; XLIFF folgt der Reihenfolge der Spieldateien";
    case K::SortedNotForPo: return "--sorted gilt nur für CSV und .xlsx; PO folgt der Reihenfolge der Spieldateien";
    case K::ExcelOnlyForCsv: return "--excel gilt nur für CSV";
    case K::OdsOnlyRead: return ".ods wird nur gelesen; bitte als .xlsx exportieren (LibreOffice öffnet beides)";
    case K::SourceNotForPot: return "Eine .pot-Vorlage hat keine Übersetzungen; --source passt nur zu --format po";
    case K::XlsxNeedsOutput: return ".xlsx braucht eine Zieldatei (-o FILE.xlsx, -o - für die Standardausgabe)";
    case K::SourceOnlyForPoAndXlsx: return "--source gilt nur für PO, .xlsx und XLIFF";
    case K::StandardInputNeedsFormat:
      return "Von der Standardeingabe (-) braucht import --format (csv, po, xlsx, ods oder xliff)";
    case K::TheirsAndOurs: return "--theirs und --ours schließen einander aus";
    case K::EncodingOnlyForCsv:
      return "--encoding gilt nur für CSV; PO-Dateien und Arbeitsmappen nennen ihren Zeichensatz selbst";
    case K::OnlyTranslatedOnlyForXliff: return "--only-translated gilt nur für XLIFF";
    case K::FontsMissing:
      return "--fonts: \"" + f.Value + "\" gibt es nicht (erwartet: ein Ordner, eine .ffn-Schrift oder ein .viv-Archiv)";
    case K::CommandMissing: return "Ein Befehl fehlt (" + Listed(f.Names, ", ", " oder ") + ")";
    // Both separators are a blank, so the words appear as they were typed: "foo" alone takes the
    // singular, "foo" and "bar" give "Unerwartete Argumente: foo bar".
    case K::UnexpectedArguments:
      return (f.Names.size() == 1 ? "Unerwartetes Argument: " : "Unerwartete Argumente: ") + Listed(f.Names, " ", " ");
    // Value holds the name of the option's value here, not something typed: "--output" and "DATEI"
    // end the sentence with ": --output DATEI".
    case K::RequiredMissing: return "Eine Pflichtangabe fehlt" + Named(f.Name, f.Value);
    case K::ValueMissing: return "Der Wert fehlt" + Named(f.Name, f.Value);
    // A limit of 1 is said as "only once"; a limit of 3 ends in "(höchstens 3)".
    case K::TooManyValues:
      return f.Limit == 1 ? f.Name + " darf nur einmal stehen"
                          : "Zu viele Werte für " + f.Name + " (höchstens " + std::to_string(f.Limit) + ")";
    case K::WrongValueCount: return "Falsche Zahl von Werten" + Named(f.Name);
    case K::FlagTakesNoValue: return f.Name + " nimmt keinen Wert";
    // Without a name the value is left out as well; with a name but no value the sentence stops
    // after the name.
    case K::BadValue:
      return f.Name.empty() ? "Ungültiger Wert" : "Ungültiger Wert für " + f.Name + (f.Value.empty() ? "" : ": " + f.Value);
    case K::NotAPositiveNumber:
      return "Ungültiger Wert für " + f.Name + ": " + f.Value + " (erwartet: eine Zahl größer als 0, etwa 1,5)";
    case K::WrongUse: return "Falscher Aufruf";
  }
  // Reached only by a number outside the enumerators, as each of them returns above.
  return {};
}

}  // namespace vorlix::cli
