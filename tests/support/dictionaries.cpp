/*
 * Writes a Hunspell .aff and .dic pair into a folder and hands back the path of the .dic. The
 * language helpers supply only the encoding name, the words and the TRY letters, and leave all
 * writing to WriteDictionary. Words are written byte for byte, so the literals must already be in
 * the encoding the SET line names.
 */
#include "tests/support/dictionaries.h"

#include "tests/support/textfiles.h"

namespace vorlix::test {

std::filesystem::path WriteDictionary(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& set, const std::vector<std::string>& words,
                                      const std::string& tryLetters) {
  std::filesystem::create_directories(folder);
  std::string aff;
  if (!set.empty()) aff += "SET " + set + "\n";
  aff += "TRY " + tryLetters + "\n";
  // The first line is the word count: four words give "4" and then four lines.
  std::string dic = std::to_string(words.size()) + "\n";
  for (const auto& w : words) dic += w + "\n";
  WriteFileBytes(folder / (name + ".aff"), aff);
  const auto path = folder / (name + ".dic");
  WriteFileBytes(path, dic);
  return path;
}

std::filesystem::path WritePolishDictionary(const std::filesystem::path& folder, const std::string& name) {
  // ISO-8859-2: ś B6, ę EA, ł B3, ó F3, ź BC, ć E6, ą B1.
  return WriteDictionary(folder, name, "ISO8859-2",
                         {"wy\xb6" "cig", "\xb6" "ciga\xe6", "zwyci\xea" "zca", "\xb3\xf3" "d\xbc"},
                         "aiowezcyrsnl\xb6\xea\xb3\xf3\xbc\xe6\xb1");
}

std::filesystem::path WriteGermanDictionary(const std::filesystem::path& folder, const std::string& name) {
  // The literals are split after \xbc because a hex escape takes in each hex digit that follows:
  // unsplit, the c of "ck" would join the escape.
  return WriteDictionary(folder, name, "UTF-8",
                         {"Spiel", "Taste", "Zur\xc3\xbc" "ck", "dr\xc3\xbc" "cken", "Ende", "Rennen", "zum", "Start"},
                         "esianrtolcdugmphbyfvkwz\xc3\xbc");
}

}  // namespace vorlix::test
