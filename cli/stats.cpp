// stats: how far each language is translated, for people or for scripts.
#include "cli/clierror.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console.h"
#include "exchange/csv.h"
#include "textutil/decimalcomma.h"
#include "exchange/json.h"
#include "commands/stats.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>

namespace vorlix::cli {

namespace {

// Empty fields stand for a default, which CmdStats settles before it counts.
struct TStatsOptions {
  std::vector<std::string> Codes;  // empty: every language of the game
  std::string Source;              // reference language; empty: ENG when the game has it
  std::string Format;              // "" (a table) or "csv"
};


using TRow = formats::TLanguageRow;

// A share in per cent with one decimal; `comma` for people reading German.
std::string Percent(double value, bool comma) {
  // For example, 12.34 becomes "12,3" with comma and "12.3" without.
  if (comma) return formats::DecimalCommaText(value, 1);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

// Fills up with spaces to width, counted in characters and not in bytes: "Einträge" has 8
// characters but 9 bytes in UTF-8, and counting bytes would shift its column. Text longer than
// width is returned whole; the test before the subtraction keeps the unsigned difference from
// wrapping round to a huge number.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  const std::size_t chars = Utf8Length(text);
  const std::string pad(chars < width ? width - chars : 0, ' ');
  return right ? pad + text : text + pad;
}

// Works in two passes, since a column's width is known only when all its cells are: first every
// cell is made as text, then the columns are measured and printed.
void PrintTable(const std::vector<TRow>& rows, const std::string& ref, std::ostream& out) {
  const std::vector<std::string> head = {"Sprache", "Einträge", "leer", "gleich " + (ref.empty() ? "?" : ref),
                                         "übersetzt", "Wörter", "Zeichen", "Anteil"};
  std::vector<std::vector<std::string>> cells;
  for (const auto& r : rows) {
    const auto& s = r.Stats;
    // The reference language is not measured against itself, so its row shows a dash for equal,
    // translated and share, as does a row without a comparison.
    const bool compared = s.Compared && !r.IsReference;
    // The share may be missing even for a compared language, so it is tested before it is read.
    const auto share = formats::TranslatedShare(s);
    cells.push_back({NameToUtf8(r.Code), std::to_string(s.Entries), std::to_string(s.Empty),
                     compared ? std::to_string(s.Equal) : "–", compared ? std::to_string(s.Translated) : "–",
                     std::to_string(s.Words), std::to_string(s.Characters),
                     compared && share ? Percent(*share, true) + " %" : "–"});
  }
  std::vector<std::size_t> width(head.size());
  const auto measure = [&](const std::vector<std::string>& row) {
    // Each row must have as many cells as head, because width has one place per heading and is
    // indexed without a check.
    for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], Utf8Length(row[c]));
  };
  measure(head);
  for (const auto& row : cells) measure(row);
  const auto print = [&](const std::vector<std::string>& row) {
    // The first column, the language code, is aligned left and the numbers right, with two spaces
    // between columns.
    for (std::size_t c = 0; c < row.size(); ++c) out << (c ? "  " : "") << Padded(row[c], width[c], c > 0);
    out << '\n';
  };
  print(head);
  for (const auto& row : cells) print(row);
}

// Values that do not apply become empty fields, not dashes, and the share has a decimal point and
// no per cent sign, so scripts can read it as a number. The fields of a record must stay in the
// order of the header.
void PrintCsv(const std::vector<TRow>& rows, const std::string& ref, std::ostream& out) {
  out << formats::CsvRecord({"code", "reference", "entries", "empty", "equal", "translated", "words", "characters",
                             "translated_percent"});
  for (const auto& r : rows) {
    const auto& s = r.Stats;
    const bool compared = s.Compared && !r.IsReference;
    const auto share = formats::TranslatedShare(s);
    out << formats::CsvRecord({NameToUtf8(r.Code), compared ? ref : std::string(), std::to_string(s.Entries),
                               std::to_string(s.Empty), compared ? std::to_string(s.Equal) : std::string(),
                               compared ? std::to_string(s.Translated) : std::string(), std::to_string(s.Words),
                               std::to_string(s.Characters), compared && share ? Percent(*share, false) : std::string()});
  }
}

// Every language object has the same keys; what does not apply is null, so a script can tell "not
// compared" from a count of 0.
void PrintJson(const std::vector<TRow>& rows, const std::string& ref, std::ostream& out) {
  std::vector<std::string> languages;
  for (const auto& r : rows) {
    const auto& s = r.Stats;
    const bool compared = s.Compared && !r.IsReference;
    const auto share = formats::TranslatedShare(s);
    formats::TJsonObject o;
    o.Add("code", NameToUtf8(r.Code)).Add("isReference", r.IsReference).Add("entries", s.Entries).Add("empty", s.Empty);
    if (compared) o.Add("equal", s.Equal).Add("translated", s.Translated);
    else o.AddNull("equal").AddNull("translated");
    o.Add("words", s.Words).Add("characters", s.Characters);
    if (compared && share) o.AddNumber("translatedPercent", *share, 1);
    else o.AddNull("translatedPercent");
    languages.push_back(o.Str());
  }
  formats::TJsonObject doc;
  // An empty ref means that there is no reference language, which is written as null and not as an
  // empty string.
  if (ref.empty()) doc.AddNull("reference");
  else doc.Add("reference", ref);
  // UTF-8 by JSON's standard, also where a console's programs read a pipe.
  WriteData(out, doc.AddJson("languages", formats::JsonArray(languages)).Str() + '\n', TDataKind::Declared);
}

// One row per language: entries, empty, equal to the reference, translated,
// words, characters and the share translated. Reads only.
int CmdStats(const TGame& game, const TStatsOptions& opt, std::ostream& out) {
  // Compared in lower case, so "CSV" works too, while the error quotes the word as it was typed.
  // This comes before any language is counted, so a wrong format fails at once.
  const std::string format = LowerAscii(opt.Format);
  if (!format.empty() && format != "csv" && format != "table" && format != "json")
    throw EUsageError(TUsageErrorKind::UnknownStatsFormat, opt.Format);
  const std::vector<std::string> codes = CodesOrAll(game, opt.Codes);
  const std::string refCode = ReferenceCode(game, opt.Source);
  const std::vector<TRow> rows = formats::StatsOfLanguages(game.Dir, codes, refCode);
  // Both an empty format and "table" end in the last branch.
  if (format == "csv") PrintCsv(rows, NameToUtf8(refCode), out);
  else if (format == "json") PrintJson(rows, NameToUtf8(refCode), out);
  else PrintTable(rows, NameToUtf8(refCode), out);
  // Output is buffered, so a failed write, for instance on a full disk, may show only after the
  // flush. Without this order the command could report success for a cut-off result.
  out.flush();
  if (!out) throw ECliError(formats::FormatFacts(formats::TFormatErrorKind::OutputNotWritable));
  return ExitDone;
}

}  // namespace

TCommand AddStats(CLI::App& app) {
  auto opt = std::make_shared<TStatsOptions>();
  auto* cmd = app.add_subcommand("stats", "Je Sprache zählen, wie weit sie übersetzt ist");
  cmd->footer("Je Sprache: Einträge, leere, gleich der Vergleichssprache, übersetzt (nicht\n"
                   "leer und anders), Wörter, Zeichen (ohne Zeilenumbrüche) und der Anteil\n"
                   "übersetzt (übersetzt geteilt durch die Einträge, die nicht in beiden Sprachen\n"
                   "leer sind). Liest nur.");
  // Being a vector, this takes several codes in a row, as in "stats GER POL".
  cmd->add_option("CODE", opt->Codes, "Nur diese Sprachen (sonst alle)");
  cmd->add_option("--source", opt->Source, "Vergleichssprache (Vorgabe: ENG, wenn vorhanden)")
      ->type_name("CODE");
  cmd->add_option("--format", opt->Format, "csv oder json für Skripte; sonst eine Tabelle")->type_name("FORMAT");
  // The code page is not passed on to CmdStats. The captured pointer keeps the parsed options
  // alive until the command runs.
  return {cmd, [opt](const TGame& game, const TCodePage&) { return CmdStats(game, *opt, std::cout); }};
}

}  // namespace vorlix::cli
