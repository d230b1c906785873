#include "commands/exporting.h"

#include "commands/budgets.h"
#include "commands/fontchecks.h"
#include "codepage/systemcodepage.h"
#include "exchange/exportextras.h"
#include "commands/gamelanguages.h"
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
    if (request.Fonts && !request.Fonts->Fonts.empty() && !extras.Extras.Budgets.empty()) {
      // The texts by file position, as the widths are measured.
      std::vector<std::vector<std::optional<std::string>>> byPosition;
      for (const auto* t : measured) {
        if (t->TextCount != table.TextCount) continue;
        std::vector<std::optional<std::string>> texts;
        for (const int slot : t->FileOrder()) texts.emplace_back(t->Texts[slot].Text);
        byPosition.push_back(std::move(texts));
      }
      std::vector<const std::vector<std::optional<std::string>>*> others;
      for (const auto& texts : byPosition) others.push_back(&texts);
      const auto pixels = PixelBudgets(others, table.TextCount, request.Fonts->Fonts);
      for (std::size_t i = 0; i < pixels.size() && i < extras.Extras.Budgets.size(); ++i) {
        extras.Extras.Budgets[i].Pixels = pixels[i].Pixels;
        extras.Extras.Budgets[i].PixelFont = NameToUtf8(pixels[i].Font);
      }
    }
  }
  if (request.Untranslated) extras.Extras.Included = UntranslatedEntries(table, reference);
  if (!sourceCode.empty()) extras.Extras.SourceCodePage = request.CodePages.Of(sourceCode);
  return extras;
}

}  // namespace

namespace {

// The game's reference language (ENG when it has it), unless that is the
// language exported; null for none.
std::unique_ptr<TTextTable> DefaultReference(const TExportRequest& request) {
  const std::string refCode = DefaultReferenceCode(request.InstallDir);
  if (refCode.empty() || UpperAscii(refCode) == UpperAscii(request.Code)) return nullptr;
  return LoadForReading(request.InstallDir, refCode);
}

}  // namespace

void Export(const TExportRequest& request, const TDestination& to) {
  const TFormatInfo& format = InfoOf(request.Format);
  const std::string& code = request.Code;
  const TCodePage codePage = request.CodePages.Of(code);
  auto table = LoadForReading(request.InstallDir, code);
  // A format that always has a source takes the reference language, else the language's own text.
  std::string sourceCode = request.SourceCode;
  if (format.AlwaysSource && sourceCode.empty()) sourceCode = DefaultReferenceCode(request.InstallDir);
  if (format.AlwaysSource && UpperAscii(sourceCode) == UpperAscii(code)) sourceCode.clear();
  std::unique_ptr<TTextTable> source;
  if (!sourceCode.empty()) source = LoadForReading(request.InstallDir, sourceCode);
  else if (format.AlwaysSource) sourceCode = code;
  // Untranslated compares with the reference: the one named, else ENG when the game has it.
  std::unique_ptr<TTextTable> ownReference;
  const TTextTable* reference = source.get();
  if (request.Untranslated && !reference && !format.AlwaysSource) {
    ownReference = DefaultReference(request);
    reference = ownReference.get();
  }
  TExtrasTables extras = ExportExtras(request, *table, reference, sourceCode, format.CarriesBudget);
  if (request.Glossary) {
    std::unique_ptr<TTextTable> glossaryReference;
    const TTextTable* terms = source && UpperAscii(sourceCode) != UpperAscii(code) ? source.get() : reference;
    if (!terms) {
      glossaryReference = DefaultReference(request);
      terms = glossaryReference.get();
    }
    if (terms) {
      // The glossary's terms are read in the run's code page, and matched in it.
      const TCodePage& run = request.CodePages.Run();
      const TGlossaryIndex index(*request.Glossary, run);
      const TContextLanguage byPosition = ContextLanguage(code, *terms, table->TextCount, run);
      extras.Extras.Glossary.resize(static_cast<std::size_t>(table->TextCount));
      for (int i = 0; i < table->TextCount; ++i)
        extras.Extras.Glossary[i] = GlossaryNote(index.TermsIn(ContextText(byPosition, i)), run);
    }
  }
  if (request.Sorted && format.TakesSorted) SortByKey(*table);
  std::vector<int> slots;
  for (int i = 0; i < table->TextCount; ++i)
    if (extras.Extras.Includes(table->Texts[i].OrigIndex)) slots.push_back(i);
  format.Write({*table, slots, source.get(), code, sourceCode, codePage, extras.Extras, request.Excel}, to);
}

}  // namespace vorlix::formats
