/*
 * Turns the strings of a command line into checked values that the commands can work with, and
 * raises an error instead of returning a doubtful value. Mistyped options, codes and numbers
 * become EUsageError, while an unusable game folder or file name becomes ECliError. Language codes
 * pass through CodeArg, which brings them from UTF-8 into the code page of names; where repeats
 * matter, they are compared in upper case. The functions keep no state between calls, apart from
 * standard input, which can be read to its end once.
 */
#include "cli/arguments.h"

#include "cli/clierror.h"
#include "commands/diffing.h"
#include "commands/exporting.h"
#include "commands/gamelanguages.h"
#include "commands/importing.h"
#include "exchange/inputfile.h"
#include "textutil/pictures.h"
#include "exchange/tablecsv.h"
#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/installation.h"
#include "install/languagefiles.h"
#include "install/paths.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "text/writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>


namespace vorlix::cli {

using namespace formats;

TGame FindCheckedGame(const std::optional<std::string>& installDir) {
  auto game = vorlix::FindGame(installDir);
  if (!game) throw ECliError(FormatFacts(TFormatErrorKind::GameNotFound));
  // The option is named only when the user gave a folder; otherwise the message must not blame an
  // option that was not typed.
  CheckGameFolder(game->Dir, installDir ? "--install-dir" : "");
  return std::move(*game);
}

void CheckGameFolder(const std::string& dir, const std::string& option) {
  const auto fault = GameFolderFault(dir);
  if (!fault) return;
  // Starts with the general case, a missing folder, and lets the switch replace the kind where
  // more is known. dir is in the code page of names and is converted for the message.
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::GameFolderMissing);
  f.Name = NameToUtf8(dir);
  f.Other = option;
  switch (*fault) {
    case TGameFolderFault::Missing: break;
    case TGameFolderFault::TextFolderGiven: f.Kind = TFormatErrorKind::TextFolderGiven; break;
    case TGameFolderFault::KeysFileMissing:
      f.Kind = TFormatErrorKind::KeysFileMissing;
#ifdef _WIN32
      f.Detail = "Text\\text.dbg";
#else
      f.Detail = "Text/text.dbg";
#endif
      break;
    case TGameFolderFault::TooLong:
      f.Kind = TFormatErrorKind::GameFolderTooLong;
#ifdef _WIN32
      f.Limit = static_cast<std::int64_t>(LongestPath);
#endif
      break;
  }
  throw ECliError(std::move(f));
}

// A number as users type it, with a decimal point or comma and a plus sign.
std::string PositiveNumberArg(const std::string& option, const std::string& typed) {
  std::string number = typed;
  std::replace(number.begin(), number.end(), ',', '.');
  double value = 0;
  // from_chars accepts no leading plus sign, so the check starts behind it; the returned text
  // keeps it.
  const char* begin = number.data() + (number.starts_with('+') ? 1 : 0);
  const char* end = number.data() + number.size();
  const auto [at, error] = std::from_chars(begin, end, value);
  // The whole text must be used up: "1.000,5" becomes "1.000.5", where the parser stops at the
  // second point. from_chars also reads "inf" and "nan", which the isfinite test refuses.
  if (error != std::errc() || at != end || !std::isfinite(value) || value <= 0)
    throw EUsageError({.Kind = TUsageErrorKind::NotAPositiveNumber, .Value = typed, .Name = option});
  return number;
}

namespace {
// File names arrive in UTF-8; on Windows a plain char path would be read in
// the ANSI code page instead.
std::filesystem::path Utf8Path(const std::string& path) { return std::u8string(path.begin(), path.end()); }
}  // namespace

std::string OutputPath(const std::string& path) {
#ifdef _WIN32
  // The file layer names files in the system's code page, as the game's own.
  const auto bytes = Utf8ToName(path);
  if (!bytes) {
    TFormatErrorFacts f = FormatFacts(TFormatErrorKind::FileNameNotAName, 0, path);
    f.Other = NameCodePage().Name();
    throw ECliError(std::move(f));
  }
  return *bytes;
#else
  return path;
#endif
}

std::string ReadInputFile(const std::string& path) {
  if (path == StandardStream) return ReadStandardInput(StandardInputName);
  // The qualification is needed: the plain name would find this function first, which takes a
  // single argument.
  return formats::ReadInputFile(Utf8Path(path), path);
}

std::vector<formats::TGlossaryTerm> GlossaryArg(const std::string& path, const TCodePage& codePage) {
  // Reads by path without looking for "-", so that is an ordinary file name here. The path also
  // decides how the content is parsed.
  return formats::ParseGlossary(formats::ReadInputFile(Utf8Path(path), path), formats::GlossaryKindOf(path), path, codePage);
}

namespace {

// The console as Windows names it: what is written there is what `-` writes.
bool NamesTheConsole(std::string name) {
#ifdef _WIN32
  // Accepts "con:" as well as "CON". The name is a copy, so it can be changed here.
  if (name.ends_with(':')) name.pop_back();
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name == "CON" || name == "CONOUT$";
#else
  (void)name;
  return false;
#endif
}

}  // namespace

TDestination DestinationOf(const std::string& path, std::ostream& out) {
  if (path.empty() || path == StandardStream || NamesTheConsole(path)) return {"", &out};
  TDestination to{OutputPath(path), nullptr};
  // Checked here, so that a command learns of an impossible target before it has a destination to
  // write to. The path as typed goes along for the message.
  RefuseImpossibleOutput(to.Path, path);
  return to;
}

std::string CodeArg(const std::string& code) {
  auto bytes = Utf8ToName(code);
  if (!bytes || bytes->empty()) throw EUsageError(TUsageErrorKind::BadLanguageCode, code);
  return *bytes;
}

TFormat FormatOf(const std::string& formatOption, const std::string& fileName) {
  // "CSV" as well as "csv", as for the file's ending.
  if (!formatOption.empty()) {
    if (const auto* format = FormatNamed(formatOption)) return format->Format;
    throw EUsageError(TUsageErrorKind::UnknownFormat, formatOption);
  }
  const auto dot = fileName.find_last_of('.');
  const auto slash = fileName.find_last_of("/\\");
  // A point in front of the last slash belongs to a folder: in "v1.2/texts" the point is at 2 and
  // the slash at 4, so the file has no extension and gets CSV.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TFormat::Csv;
  if (const auto* format = FormatNamed(fileName.substr(dot + 1))) return format->Format;
  // An .xls or .txt would get CSV under a name that promises something else.
  throw EUsageError(TUsageErrorKind::UnknownExtension, fileName.substr(dot + 1));
}

std::vector<std::string> CodesOrAll(const TGame& game, const std::vector<std::string>& given) {
  std::vector<std::string> codes;
  // Named codes keep their order and their repeats; only the list taken from the game folder is
  // freed of duplicates.
  for (const auto& c : given) codes.push_back(CodeArg(c));
  if (codes.empty()) {
    std::set<std::string> seen;
    for (const auto& c : ListLanguages(game.Dir))
      if (seen.insert(UpperAscii(c)).second) codes.push_back(c);
  }
  return codes;
}

TLanguageCodePages CodePagesOf(const std::vector<std::string>& given) {
  std::optional<TCodePage> run;
  std::vector<std::pair<std::string, TCodePage>> named;
  std::set<std::string> seen;
  for (const auto& value : given) {
    // "1251" holds for the run, "RUS=1251" for one language, and "=1251" is refused because its
    // code is empty.
    const auto equals = value.find('=');
    const std::string number = equals == std::string::npos ? value : value.substr(equals + 1);
    const std::string code = equals == std::string::npos ? std::string() : value.substr(0, equals);
    if (equals != std::string::npos && code.empty()) throw EUsageError(TUsageErrorKind::CodePageWithoutCode, value);
    const auto codePage = ParseCodePage(number);
    if (!codePage) throw EUsageError({.Kind = TUsageErrorKind::UnknownCodePage, .Value = number, .Name = code});
    if (code.empty()) {
      if (run) throw EUsageError(TUsageErrorKind::CodePageTwice);
      run = codePage;
      continue;
    }
    const std::string bytes = CodeArg(code);
    // Compared in upper case, so "rus=1251" after "RUS=1252" counts as naming the language twice.
    if (!seen.insert(UpperAscii(bytes)).second)
      throw EUsageError({.Kind = TUsageErrorKind::CodePageTwice, .Name = code});
    named.emplace_back(bytes, *codePage);
  }
  // The named pages are held back until here because the object is built from the run's page, and
  // the value that sets it may come last on the command line.
  TLanguageCodePages pages(ChosenCodePage(run));
  for (const auto& [code, codePage] : named) pages.Set(code, codePage);
  return pages;
}

std::string ReferenceCode(const TGame& game, const std::string& source) {
  return source.empty() ? DefaultReferenceCode(game.Dir) : CodeArg(source);
}

}  // namespace vorlix::cli
