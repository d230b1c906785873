#pragma once
// Wrong use of the program (exit status 2), with the facts of what was
// wrong; the German text is derived from the kind in UsageErrorText() alone.

#include "install/errors.h"

#include <string>
#include <vector>

namespace vorlix::cli {

enum class TUsageErrorKind {
  UnknownFormat,          // Value: the format as typed (export, import)
  UnknownCheckFormat,     // the same for check
  UnknownStatsFormat,     // the same for stats
  UnknownExtension,       // Value: the file name's ending, without its dot
  UnknownEncoding,        // Value: as typed
  BadLanguageCode,        // Value: as typed
  FolderNotAName,         // Value: the folder as typed, CodePage: the code page of names
  EmptyContextItem,
  SortedNotForXliff,
  SortedNotForPo,
  ExcelOnlyForCsv,
  OdsOnlyRead,
  SourceNotForPot,
  XlsxNeedsOutput,
  SourceOnlyForPoAndXlsx,
  StandardInputNeedsFormat,
  TheirsAndOurs,
  EncodingOnlyForCsv,
  OnlyTranslatedOnlyForXliff,
  FontsMissing,            // Value: what --fonts named, as typed
  // Found by the argument parser:
  CommandMissing,          // Names: the commands there are
  UnexpectedArguments,     // Names: the words no option or argument took, as typed
  RequiredMissing,         // Name: the argument or option ("" when the parser names none), Value: its value's name
  ValueMissing,            // Name: the option, Value: its value's name ("DATEI")
  TooManyValues,           // Name: the option, Limit: the values it takes
  WrongValueCount,         // Name: the option, or "" when the parser names none
  FlagTakesNoValue,        // Name: the flag
  BadValue,                // Name: the option and Value as typed, or "" when the parser names none
  NotAPositiveNumber,      // Name: the option, Value: as typed
  WrongUse,                // a kind of the parser this program's options cannot cause
};

struct TUsageErrorFacts {
  TUsageErrorKind Kind = TUsageErrorKind::UnknownFormat;
  std::string Value{};
  std::string CodePage{};
  std::string Name{};
  std::string Other{};
  std::vector<std::string> Names{};
  int Limit = 0;
};

// The German text, e.g. "--excel gilt nur für CSV".
std::string UsageErrorText(const TUsageErrorFacts& facts);

class EUsageError : public EWithFacts<TUsageErrorFacts, UsageErrorText> {
public:
  explicit EUsageError(TUsageErrorKind kind, std::string value = {}, std::string codePage = {})
      : EWithFacts({.Kind = kind, .Value = std::move(value), .CodePage = std::move(codePage)}) {}
  explicit EUsageError(TUsageErrorFacts facts) : EWithFacts(std::move(facts)) {}
};

}  // namespace vorlix::cli
