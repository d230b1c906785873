#pragma once
// The hints of check for translators as lines for people; import shows
// those of the entries it changed the same way.

#include "install/installation.h"
#include "codepage/codepage.h"
#include "commands/checking.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::cli {

// Prints the hints under their heading "Hinweise (verglichen mit REF):",
// the texts and keys by file position.
void PrintHints(const std::vector<formats::TLanguageHints>& all, const std::string& refCode,
                const std::vector<std::optional<std::string>>& refTexts,
                const std::vector<std::optional<std::string>>& keys, double ratio, const TCodePage& codePage,
                std::ostream& out);

}  // namespace vorlix::cli
