// export: a language as a workbook, CSV, PO or XLIFF.
#include "cli/arguments.h"
#include "cli/clierror.h"
#include "cli/command.h"
#include "cli/fonts.h"
#include "codepage/systemcodepage.h"
#include "cli/console.h"
#include "commands/exporting.h"
#include "commands/glossary.h"
#include "exchange/inputfile.h"

#include <iostream>
#include <memory>
#include <sstream>

namespace vorlix::cli {

using namespace formats;

namespace {

struct TExportOptions {
  std::string Code;
  bool Sorted = false;
  std::string Output;  // empty: standard output
  std::string Format;  // empty: from Output's extension
  std::string Source;  // PO: the reference language for msgid; .xlsx: a column of its texts
  bool Excel = false;  // CSV with byte-order mark and ';'
  std::string Context;        // "CODE,CODE" or "all": those languages beside each text
  bool Untranslated = false;  // only the entries empty or equal to the reference
  std::string Glossary;       // the team's glossary (UTF-8 path): its terms as notes beside each text
  std::string Fonts;          // --fonts: other fonts than the game's for the pixel budgets
};

// The languages --context names, "CODE,CODE"; "all" is every other language of the game.
void TakeContext(const std::string& spec, TExportRequest& request) {
  if (spec.empty()) return;
  if (spec == "all") {
    request.ContextAll = true;
    return;
  }
  std::size_t start = 0;
  while (start <= spec.size()) {
    const auto comma = spec.find(',', start);
    const std::string item = spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.empty()) throw EUsageError(TUsageErrorKind::EmptyContextItem);
    request.Context.push_back(CodeArg(item));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// Refuses what the format cannot do, as the table of formats says; returns
// the format the export takes.
TFormat ExportFormat(const TExportOptions& opt) {
  const TFormat format = FormatOf(opt.Format, opt.Output);
  const TFormatInfo& info = InfoOf(format);
  using K = TUsageErrorKind;
  if (!info.Exports()) throw EUsageError(K::OdsOnlyRead);
  if (opt.Sorted && !info.TakesSorted) throw EUsageError(format == TFormat::Xliff ? K::SortedNotForXliff : K::SortedNotForPo);
  if (opt.Excel && !info.TakesExcel) throw EUsageError(K::ExcelOnlyForCsv);
  if (!opt.Source.empty() && !info.TakesSource)
    throw EUsageError(format == TFormat::Pot ? K::SourceNotForPot : K::SourceOnlyForPoAndXlsx);
  if (!info.ToStream && opt.Output.empty()) throw EUsageError(K::XlsxNeedsOutput);
  return format;
}

int CmdExport(const TGame& game, const TExportOptions& opt, const TLanguageCodePages& codePages, std::ostream& out,
              std::ostream& info) {
  TExportRequest request(codePages);
  request.Format = ExportFormat(opt);
  request.InstallDir = game.Dir;
  request.Code = CodeArg(opt.Code);
  if (!opt.Source.empty()) request.SourceCode = CodeArg(opt.Source);
  request.Sorted = opt.Sorted;
  request.Excel = opt.Excel;
  TakeContext(opt.Context, request);
  request.Untranslated = opt.Untranslated;
  // The fonts give the budgets in pixels too, in the formats that carry budgets at all.
  fonts::TFontSet fontSet;
  if (InfoOf(request.Format).CarriesBudget) {
    fontSet = LoadFonts(game, opt.Fonts);
    for (const auto& s : fontSet.Skipped)
      info << "vorlix-cli: Schrift übergangen: " << NameToUtf8(s.Place) << ": " << s.Why << '\n';
    request.Fonts = &fontSet;
  }
  std::vector<formats::TGlossaryTerm> glossary;
  if (!opt.Glossary.empty()) {
    glossary = GlossaryArg(opt.Glossary, codePages.Run());
    request.Glossary = &glossary;
  }
  const TDestination to = DestinationOf(opt.Output, out);
  if (!to.IsStream()) {
    Export(request, to);
    return ExitDone;
  }
  // Whole before anything goes out: a letter the reader's code page lacks is
  // refused with nothing written.
  std::ostringstream bytes;
  Export(request, {"", &bytes});
  WriteData(out, bytes.view(), request.Format == TFormat::Csv && !opt.Excel ? TDataKind::CsvText : TDataKind::Declared);
  return ExitDone;
}

}  // namespace

TCommand AddExport(CLI::App& app) {
  auto opt = std::make_shared<TExportOptions>();
  auto* cmd = app.add_subcommand("export", "Eine Sprache als Arbeitsmappe (.xlsx), CSV, PO oder XLIFF ausgeben");
  cmd->footer("Beispiele:\n"
                    "  vorlix-cli export GER -o ger.xlsx                Arbeitsmappe, jede Zelle Text (\"@\")\n"
                    "  vorlix-cli export POL --source ENG -o pol.xlsx   dazu die Spalten source (Englisch) und Notiz\n"
                    "  vorlix-cli export GER -o ger.csv                 CSV (UTF-8, index,key,text,start)\n"
                    "  vorlix-cli export GER --excel -o ger.csv         CSV für Excel (BOM, ';')\n"
                    "  vorlix-cli export POL --source ENG -o pol.po     PO: msgid Englisch, msgstr Polnisch\n"
                    "  vorlix-cli export ENG -o eng.pot                 PO-Vorlage zum Übersetzen\n"
                    "  vorlix-cli export GER --format xlsx -o - | ...   Arbeitsmappe auf die Standardausgabe\n"
                    "  vorlix-cli export GER --context all -o ger.xlf   XLIFF für OmegaT, die anderen Sprachen als Notizen\n"
                    "  vorlix-cli export GER --untranslated -o rest.po  nur, was noch zu übersetzen ist\n"
                    "PO, .xlsx und XLIFF tragen je Eintrag das Längenbudget: die meisten Zeichen\n"
                    "und Zeilen, die eine der anderen Sprachen des Spiels für ihn hat; hat das\n"
                    "Spiel Schriften (vorlix-cli fonts), auch die breiteste Zeile in Pixeln (XLIFF:\n"
                    "maxwidth mit size-unit=\"pixel\", die Zeichen dann in der Notiz).\n"
                    "Unter Windows geht CSV in eine Pipe der Konsole (| more, | findstr) in der\n"
                    "Codepage der Konsole; fehlt ihr ein Buchstabe, wird nichts ausgegeben.\n"
                    "-o DATEI schreibt UTF-8, PO, XLIFF und .xlsx sind überall UTF-8.");
  cmd->add_option("CODE", opt->Code, "Sprachcode, z. B. ENG")->required();
  cmd->add_option("-o,--output", opt->Output, "Zieldatei statt der Standardausgabe (- für die Standardausgabe)")
      ->type_name("DATEI");
  cmd->add_option("--format", opt->Format,
                        "csv, po, pot, xlsx oder xliff; sonst nach der Endung von DATEI, sonst csv")
      ->type_name("FORMAT");
  cmd->add_option("--source", opt->Source,
                        "PO: Vergleichssprache für msgid (ohne: Vorlage mit leerem msgstr); .xlsx: Spalte source")
      ->type_name("CODE");
  cmd->add_flag("--sorted", opt->Sorted, "CSV und .xlsx nach Schlüssel sortiert wie im Editor");
  cmd->add_flag("--excel", opt->Excel, "CSV für Tabellenkalkulationen: mit BOM und ';' getrennt");
  cmd->add_option("--context", opt->Context,
                        "Dazu die Texte dieser Sprachen (z. B. FRA,SPA; all: alle übrigen), nur zum Nachsehen")
      ->type_name("CODES");
  cmd->add_flag("--untranslated", opt->Untranslated,
                      "Nur Einträge, deren Text leer oder gleich der Vergleichssprache ist");
  cmd->add_option("--glossary", opt->Glossary,
                  "Die Begriffe des Glossars (CSV oder Arbeitsmappe: term, translation, note), die der Text der "
                  "Vergleichssprache enthält, als Notiz daneben (PO #., XLIFF <note>, Spalte der Arbeitsmappe); "
                  "nie eingelesen")
      ->type_name("DATEI");
  cmd->add_option("--fonts", opt->Fonts,
                  "Andere Schriften als die des Spiels für die Budgets in Pixeln (Ordner, .ffn-Datei oder .viv-Archiv)")
      ->type_name("ORDNER|DATEI");
  return {cmd, [opt](const TGame& game, const TLanguageCodePages& codePages) {
            return CmdExport(game, *opt, codePages, std::cout, std::cerr);
          }};
}

}  // namespace vorlix::cli
