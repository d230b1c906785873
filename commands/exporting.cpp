#include "commands/exporting.h"

#include "commands/budgets.h"
#include "exchange/exportextras.h"
#include "commands/gamelanguages.h"
#include "exchange/po.h"
#include "exchange/scratchfile.h"
#include "exchange/tablecsv.h"
#include "workbook/workbook.h"
#include "exchange/xliff.h"
#include "install/installation.h"
#include "files/errors.h"
#include "text/ordering.h"

#include <memory>
#include <set>

namespace vorlix::formats {

namespace {

// The languages of the context: "all" is every language of the game but
// the exported one and its reference, which the export shows already.
std::vector<std::string> ContextCodes(const TExportRequest& request, const std::string& sourceCode) {
  std::vector<std::string> codes;
  std::set<std::string> seen = {UpperAscii(request.Code)};
  if (!sourceCode.empty()) seen.insert(UpperAscii(sourceCode));
  const std::vector<std::string> game = ListLanguages(request.InstallDir);
  if (request.ContextAll) {
    for (const auto& c : game)
      if (seen.insert(UpperAscii(c)).second) codes.push_back(c);
    return codes;
  }
  // As the game names them, however they were typed.
  for (std::string c : request.Context) {
    for (const auto& g : game)
      if (UpperAscii(g) == UpperAscii(c)) c = g;
    if (seen.insert(UpperAscii(c)).second) codes.push_back(c);
  }
  return codes;
}

// What the export carries beside the texts, with the tables it needs.
struct TExtrasTables {
  std::vector<std::unique_ptr<TTextTable>> Owned;
  TExportExtras Extras;
};

TExtrasTables ExportExtras(const TExportRequest& request, const TTextTable& table, const TTextTable* reference,
                           const std::string& sourceCode, bool budgets) {
  TExtrasTables extras;
  if (request.ContextAll || !request.Context.empty()) {
    for (const auto& c : ContextCodes(request, sourceCode)) {
      extras.Owned.push_back(LoadForReading(request.InstallDir, c));
      extras.Extras.Context.push_back(
          ContextLanguage(c, *extras.Owned.back(), table.TextCount, request.CodePages.Of(c)));
    }
  }
  if (budgets) {
    // Every other language of the game measures, as far as it can be read: a damaged one only leaves its
    // measure out. The language's own text is no measure: a text too long would raise its own limit.
    std::vector<std::unique_ptr<TTextTable>> all;
    std::vector<const TTextTable*> measured;
    std::set<std::string> seen = {UpperAscii(request.Code)};
    for (const auto& c : ListLanguages(request.InstallDir)) {
      if (!seen.insert(UpperAscii(c)).second) continue;
      try {
        all.push_back(LoadForReading(request.InstallDir, c));
        measured.push_back(all.back().get());
      } catch (const EFileError&) {
      }
    }
    extras.Extras.Budgets = LengthBudgets(measured, table.TextCount);
  }
  if (request.Untranslated) extras.Extras.Included = UntranslatedEntries(table, reference);
  if (!sourceCode.empty()) extras.Extras.SourceCodePage = request.CodePages.Of(sourceCode);
  return extras;
}

void ExportXliff(const TExportRequest& request, const TDestination& to) {
  const std::string& code = request.Code;
  auto table = LoadForReading(request.InstallDir, code);
  // The source is the reference language; without one (or for the reference itself) the language's own text.
  std::string sourceCode = request.SourceCode.empty() ? DefaultReferenceCode(request.InstallDir) : request.SourceCode;
  std::unique_ptr<TTextTable> source;
  if (!sourceCode.empty() && UpperAscii(sourceCode) != UpperAscii(code)) source = LoadForReading(request.InstallDir, sourceCode);
  else sourceCode = code;
  const TExtrasTables extras = ExportExtras(request, *table, source.get(), sourceCode, true);
  WriteTo(to, BuildXliff(*table, code, source.get(), sourceCode, request.CodePages.Of(code), extras.Extras));
}

}  // namespace

void Export(const TExportRequest& request, const TDestination& to) {
  const TFormat format = request.Format;
  if (format == TFormat::Xliff) return ExportXliff(request, to);
  const bool po = InfoOf(format).Gettext;
  const std::string& code = request.Code;
  const TCodePage codePage = request.CodePages.Of(code);
  auto table = LoadForReading(request.InstallDir, code);
  std::unique_ptr<TTextTable> source;
  const std::string& sourceCode = request.SourceCode;
  if (!sourceCode.empty()) source = LoadForReading(request.InstallDir, sourceCode);
  // Untranslated compares with the reference: the one named, else ENG when the game has it.
  std::unique_ptr<TTextTable> ownReference;
  const TTextTable* reference = source.get();
  if (request.Untranslated && !reference) {
    const std::string refCode = DefaultReferenceCode(request.InstallDir);
    if (!refCode.empty() && UpperAscii(refCode) != UpperAscii(code)) {
      ownReference = LoadForReading(request.InstallDir, refCode);
      reference = ownReference.get();
    }
  }
  const TExtrasTables extras = ExportExtras(request, *table, reference, sourceCode, format != TFormat::Csv);
  if (po) {
    WriteTo(to, BuildPo(*table, code, source.get(), sourceCode, codePage, extras.Extras));
    return;
  }
  if (request.Sorted) SortByKey(*table);
  std::vector<int> slots;
  for (int i = 0; i < table->TextCount; ++i)
    if (extras.Extras.Includes(table->Texts[i].OrigIndex)) slots.push_back(i);
  if (!InfoOf(format).ToStream && to.IsStream()) {
    // libxlsxwriter writes only named files.
    const TScratchFile scratch(".xlsx");
    WriteXlsx(scratch.Path(), *table, slots, source.get(), codePage, extras.Extras, code);
    WriteTo(to, scratch.Read());
    return;
  }
  if (format == TFormat::Xlsx) {
    WriteXlsx(to.Path, *table, slots, source.get(), codePage, extras.Extras, code);
    return;
  }
  WriteTo(to, [&](std::ostream& out) { WriteCsv(out, *table, slots, request.Excel, *table, codePage, extras.Extras); });
}

}  // namespace vorlix::formats
