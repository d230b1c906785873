#pragma once
// What the commands of vorlix-cli share: the game they work on, and codes,
// numbers, formats and files as the command line names them. Each raises
// ECliError / EFileError (status 1) or EUsageError (status 2).

#include "codepage/codepage.h"
#include "commands/glossary.h"
#include "codepage/languagecodepages.h"
#include "exchange/destination.h"
#include "commands/formattable.h"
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

// The code pages the values of --codepage name: N for the run (else the
// system's), CODE=N for one language (over the rule that the Western
// languages are in Windows-1252); the option is repeated for more. Raises
// EUsageError for an unknown number, a missing code, a bad code, and a code
// page named twice.
TLanguageCodePages CodePagesOf(const std::vector<std::string>& given);

using formats::TFormat;

// The format a --format value names, else the one the file name's extension
// names (formats/formattable.h), else (no extension) CSV. Raises EUsageError
// for an unknown value or an extension no format has.
TFormat FormatOf(const std::string& formatOption, const std::string& fileName);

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

// The name that stands for standard input or output, as in every Unix tool.
inline constexpr char StandardStream[] = "-";
// How messages name standard input where they would name a file.
inline constexpr char StandardInputName[] = "(Standardeingabe)";

// Reads a whole file given on the command line, standard input for "-"
// (once, to its end); raises ECliError.
std::string ReadInputFile(const std::string& path);
// The terms of the glossary file given for --glossary, in `codePage`; raises EPlacedError.
std::vector<formats::TGlossaryTerm> GlossaryArg(const std::string& path, const TCodePage& codePage);
// A file name given on the command line (UTF-8) as the file layer names files.
std::string OutputPath(const std::string& path);
// Where a file given on the command line goes: standard output `out` for ""
// and "-", else the file.
formats::TDestination DestinationOf(const std::string& path, std::ostream& out);

}  // namespace vorlix::cli
