#pragma once
// The language a file to import says it holds, so that a file of one
// language is never imported into another by mistake.

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::formats {

// The code among `codes` (the game's languages) that a file's name names by
// the usual conventions: the name without its extension is the code
// ("ger.po"), or begins or ends with it, set apart by '.', '_', '-' or a
// space ("text.GER.csv", "pol_teil1.xlsx"). Case does not matter; "" when
// it names none.
std::string LanguageInFileName(const std::string& path, const std::vector<std::string>& codes);

// True for what a file may name as its language: 1 to 16 ASCII letters and
// digits (the file is hostile; its words end up in messages).
bool IsRecordableCode(std::string_view code);

struct TFileLanguage {
  std::string Code;  // in the code page of names; empty: the file says nothing
  std::string How;   // how it says so, for the message ("X-Vorlix-Language im Kopf")
};

// Raises EPlacedError naming both languages when the file holds another
// language than `target`, unless `confirmed` names the file's language.
// `confirmed` that names another language than the file's is refused too.
void RefuseOtherLanguage(const TFileLanguage& file, const std::string& target, const std::string& confirmed);

}  // namespace vorlix::formats
