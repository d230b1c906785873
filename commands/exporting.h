#pragma once
// Export: a language of the game written in one of the exchange formats,
// with what the format carries beside the texts (the reference language,
// other languages as context, length budgets, only the entries still to be
// done). The counterpart of importing.h.

#include "commands/formattable.h"
#include "codepage/languagecodepages.h"
#include "commands/glossary.h"
#include "exchange/destination.h"
#include "fonts/finding.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix::formats {

struct TExportRequest {
  explicit TExportRequest(const TLanguageCodePages& codePages) : CodePages(codePages) {}
  // The code page of each language: the exported one, its reference and its context are each read in their own.
  TLanguageCodePages CodePages;
  std::string InstallDir;
  std::string Code;        // in the code page of names
  std::string SourceCode;  // the reference named (PO: msgid; .xlsx: a column; XLIFF: source), or ""
  TFormat Format = TFormat::Csv;
  bool Sorted = false;     // CSV and .xlsx ordered by key as in the editor
  bool Excel = false;      // CSV with byte-order mark and ';'
  // Other languages beside each text: those named (in the code page of names), or every
  // other language of the game with ContextAll.
  std::vector<std::string> Context;
  bool ContextAll = false;
  bool Untranslated = false;  // only the entries empty or equal to the reference
  // The team's glossary: the terms each entry's reference holds go beside
  // it as a note (PO "#.", XLIFF <note>, a workbook column), never imported.
  // The reference is the one named, else ENG when the game has it.
  const std::vector<TGlossaryTerm>* Glossary = nullptr;
  const fonts::TFontSet* Fonts = nullptr;  // the game's fonts: budgets in pixels too; none: characters only
};

// Loads the languages the export needs and writes it to `to`. The
// reference of XLIFF and of Untranslated is the one named, else ENG when the
// game has it (DefaultReferenceCode). Raises EFileError for the game's files,
// EPlacedError for what a format cannot hold.
void Export(const TExportRequest& request, const TDestination& to);

}  // namespace vorlix::formats
