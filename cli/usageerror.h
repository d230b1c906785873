#pragma once
// Wrong use of the program (exit status 2), with the facts of what was
// wrong; the German text is derived from the kind in UsageErrorText() alone.

#include "install/errors.h"

#include <string>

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
};

struct TUsageErrorFacts {
  TUsageErrorKind Kind = TUsageErrorKind::UnknownFormat;
  std::string Value;
  std::string CodePage;
};

// The German text, e.g. "--excel gilt nur für CSV".
std::string UsageErrorText(const TUsageErrorFacts& facts);

class EUsageError : public EWithFacts<TUsageErrorFacts, UsageErrorText> {
public:
  explicit EUsageError(TUsageErrorKind kind, std::string value = {}, std::string codePage = {})
      : EWithFacts({kind, std::move(value), std::move(codePage)}) {}
};

}  // namespace vorlix::cli
