#pragma once
// The code page of each language a command reads or writes. The game keeps
// its Western languages in Windows-1252 whatever system the translators
// used; every other language is in the run's code page (the system's, or
// the one named) unless the user names its own.

#include "codepage/codepage.h"

#include <map>
#include <string>
#include <string_view>

namespace vorlix {

// Whether the game keeps the language `code` (any case) in Windows-1252:
// English, German, French, Italian, Spanish, Dutch, Swedish, Danish,
// Norwegian, Finnish, Portuguese (also Brazilian), by their game codes.
bool IsWesternLanguage(std::string_view code);

class TLanguageCodePages {
 public:
  explicit TLanguageCodePages(const TCodePage& run) : run_(run) {}
  // The code page of the run: the languages not named and not Western.
  const TCodePage& Run() const { return run_; }
  // Names the code page of `code` (any case), over the Western rule.
  void Set(const std::string& code, const TCodePage& codePage);
  // The one named for `code`, else Windows-1252 for a Western language,
  // else the run's.
  TCodePage Of(std::string_view code) const;
  // Whether `code` has a code page of its own, named or Western, rather
  // than the run's: --codepage N does not choose it.
  bool OwnCodePage(std::string_view code) const;

 private:
  TCodePage run_;
  std::map<std::string, TCodePage> named_;  // by the code in capitals
};

}  // namespace vorlix
