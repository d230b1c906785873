#pragma once
// The exchange formats, and for each what it is called, which file endings
// mean it, which options it takes, and its reader and writer: one table that
// the commands ask, as a translation tool registers its formats.

#include "codepage/codepage.h"
#include "exchange/changes.h"
#include "exchange/csv.h"
#include "exchange/destination.h"
#include "exchange/exportextras.h"
#include "exchange/filelanguage.h"
#include "exchange/importproblems.h"
#include "text/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

enum class TFormat { Csv, Po, Pot, Xlsx, Ods, Xliff };

// What a reader is told besides the file's bytes.
struct TReadOptions {
  const TCodePage& CodePage;     // the code page of the language read into
  TCsvEncoding Encoding;         // CSV: the file's encoding; nothing: UTF-8 (or UTF-16 by its mark)
  bool OnlyTranslated = false;   // XLIFF: pass over units whose state says they are not done
};

// What a reader found in a file: the changes it asks for, every bad record,
// the language the file says it holds, and what it passed over.
struct TFileChanges {
  std::vector<TChange> Changes;
  TImportProblems Problems;
  TFileLanguage Language;
  int Untranslated = 0;  // PO and XLIFF: entries without a translation
  int Fuzzy = 0;         // PO: messages marked fuzzy
  int NotDone = 0;       // XLIFF with OnlyTranslated: units not done
};

// What a writer writes: the slots of `Table` (CSV, .xlsx; PO and XLIFF
// take every entry Extras includes, in file order), with the reference
// language `Source` (may be null) beside them.
struct TExportJob {
  const TTextTable& Table;
  const std::vector<int>& Slots;
  const TTextTable* Source;
  const std::string& Code;        // the language, in the code page of names
  const std::string& SourceCode;  // the reference's code, or ""
  const TCodePage& CodePage;
  const TExportExtras& Extras;
  bool Excel = false;             // CSV with byte-order mark and ';'
};

// A reader raises EPlacedError or EImportProblems for the file; a writer
// EPlacedError for what the format cannot hold, EFileError for the file.
using TFileReader = TFileChanges (*)(std::string bytes, const TTextTable& table, const TReadOptions& options);
using TFileWriter = void (*)(const TExportJob& job, const TDestination& to);

struct TFormatInfo {
  TFormat Format;
  std::string_view Name;                   // as --format names it
  std::vector<std::string_view> Endings;   // the file endings that mean it, small letters
  TFileReader Read = nullptr;              // null: not imported
  TFileWriter Write = nullptr;             // null: not exported
  bool ToStream = false;        // exported to standard output too (a workbook needs a file)
  bool TakesSource = false;     // export --source: a reference language beside each text
  bool TakesSorted = false;     // export --sorted
  bool TakesExcel = false;      // export --excel
  bool TakesEncoding = false;   // import --encoding
  bool TakesOnlyTranslated = false;  // import --only-translated
  bool Gettext = false;         // a PO file or template, read and written through gettext
  bool CarriesBudget = false;   // an export gives each entry its length budget
  bool AlwaysSource = false;    // an export always has a source: the reference, else the language itself
  bool Imports() const { return Read != nullptr; }
  bool Exports() const { return Write != nullptr; }
};

// Every format, in the order help lists them.
const std::vector<TFormatInfo>& Formats();
const TFormatInfo& InfoOf(TFormat format);
// The format a --format value or a file ending names, without regard to case; null for none.
const TFormatInfo* FormatNamed(std::string_view name);

}  // namespace vorlix::formats
