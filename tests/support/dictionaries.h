#pragma once
// Small Hunspell dictionaries of our own for the tests: a few words, so
// that what is known and what is suggested is plain from the test.

#include <filesystem>
#include <string>
#include <vector>

namespace vorlix::test {

// NAME.aff and NAME.dic in `folder`: `set` the encoding's name in the SET
// line ("" for none), `words` in that encoding's bytes, `tryLetters` too.
std::filesystem::path WriteDictionary(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& set, const std::vector<std::string>& words,
                                      const std::string& tryLetters = "esianrtolcdugmphbyfvkwz");

// A Polish dictionary in ISO-8859-2, as Debian's pl_PL is: "wyścig",
// "ścigać", "zwycięzca", "łódź"; TRY with the accented letters.
std::filesystem::path WritePolishDictionary(const std::filesystem::path& folder, const std::string& name = "pl_PL");

// A German one in UTF-8: "Spiel", "Taste", "Zurück", "drücken", "Ende", "Rennen".
std::filesystem::path WriteGermanDictionary(const std::filesystem::path& folder, const std::string& name = "de_DE");

}  // namespace vorlix::test
