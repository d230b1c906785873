#pragma once
// The commands of vorlix-cli. Each returns the exit status or raises
// ECliError / EFileError (status 1) or EUsageError (status 2).

#include "codepage/codepage.h"
#include "commands/applychanges.h"
#include "exchange/destination.h"
#include "exchange/formattable.h"
#include "install/installation.h"
#include "text/table.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::cli {

// Finds the game as the editor does, the given folder first; raises when it
// is missing or holds no Text folder with its keys file. Every command
// works on the game it returns.
TGame FindCheckedGame(const std::optional<std::string>& installDir);

// Raises, saying in German what is missing, unless `dir` (in the code page of names) is a
// game folder: one with Text\text.dbg. `option` is the option that named the
// folder ("--install-dir", "--against"), "" for the registry's folder.
void CheckGameFolder(const std::string& dir, const std::string& option);

using formats::TFormat;

// The format a --format value names, else the one the file name's extension
// names (formats/formattable.h), else (no extension) CSV. Raises EUsageError
// for an unknown value or an extension no format has.
TFormat FormatOf(const std::string& formatOption, const std::string& fileName);

struct TExportOptions {
  std::string Code;
  bool Sorted = false;
  std::string Output;  // empty: standard output
  std::string Format;  // empty: from Output's extension
  std::string Source;  // PO: the reference language for msgid; .xlsx: a column of its texts
  bool Excel = false;  // CSV with byte-order mark and ';'
  std::string Context;        // "CODE,CODE" or "all": those languages beside each text
  bool Untranslated = false;  // only the entries empty or equal to the reference
};

struct TImportOptions {
  std::string Code;
  std::string Input;
  std::string Format;    // empty: from Input's extension
  std::string Encoding;  // CSV: "utf-8" (default), "windows-NNNN", "iso-8859-N", "koi8-r", "koi8-u"
  std::string Source;    // the reference language for the line-break rule; empty: ENG when the game has it
  bool DryRun = false;   // show what would change, write nothing
  bool Theirs = false;   // conflicts: the file's text wins
  bool Ours = false;     // conflicts: the game's text stays
  std::string Language;  // confirms the language the file says it holds
  bool Strict = false;   // a problem or hint of check in a changed entry refuses the import
  bool Force = false;    // placeholders that differ from the reference's do not refuse the import
  bool IgnoreStart = false;  // every text of the file as given, as from a file without the record of its start
  bool OnlyTranslated = false;  // XLIFF: pass over units whose state says they are not done
};

struct TDiffOptions {
  std::string Code;
  std::string Against;  // the other game's installation folder
  std::string Output;
  bool Excel = false;
};

struct TReplaceOptions {
  std::string Code;
  std::string Search, Replacement;
  bool Regex = false;
  bool IgnoreCase = false;
  std::string Keys;     // only keys with this beginning
  bool DryRun = false;  // show what would change, write nothing
};

int CmdLanguages(const TGame& game, std::ostream& out);
// The texts are in `codePage`, the code page of the run (--codepage, else the system's).
int CmdReplace(const TGame& game, const TReplaceOptions& opt, const TCodePage& codePage, std::ostream& out);
int CmdExport(const TGame& game, const TExportOptions& opt, const TCodePage& codePage, std::ostream& out);
int CmdImport(const TGame& game, const TImportOptions& opt, const TCodePage& codePage, std::ostream& out);
// The entries whose text differs from the other game's, as an import-ready CSV.
int CmdDiff(const TGame& game, const TDiffOptions& opt, const TCodePage& codePage, std::ostream& out,
            std::ostream& info);

// The reference language: the one named by --source (may be ""), else ENG
// when the game has it, else "". Raises EUsageError for a bad code.
std::string ReferenceCode(const TGame& game, const std::string& source);

// The language codes named on the command line, or every language of the
// game (each once, whatever its case) when none is named.
std::vector<std::string> CodesOrAll(const TGame& game, const std::vector<std::string>& given);

// The code as the user typed it, in the program's code page; raises EUsageError.
std::string CodeArg(const std::string& code);

// A number above 0 as typed for `option`, "1,5" as a German types it too, in
// the form the parser reads ("1.5"); raises EUsageError.
std::string PositiveNumberArg(const std::string& option, const std::string& typed);

// Per changed entry its old and new text on one line, as import --dry-run shows them.
void PrintPreview(const TTextTable& table, const formats::TApplied& applied, const TCodePage& codePage, std::ostream& out);

// The name that stands for standard input or output, as in every Unix tool.
inline constexpr char StandardStream[] = "-";
// How messages name standard input where they would name a file.
inline constexpr char StandardInputName[] = "(Standardeingabe)";

// Reads a whole file given on the command line, standard input for "-"
// (once, to its end); raises ECliError.
std::string ReadInputFile(const std::string& path);
// A file name given on the command line (UTF-8) as the file layer names files.
std::string OutputPath(const std::string& path);
// Where a file given on the command line goes: standard output `out` for ""
// and "-", else the file.
formats::TDestination DestinationOf(const std::string& path, std::ostream& out);

}  // namespace vorlix::cli
