// Builds the demo game's Text folder from texts.txt with the project's own
// writer: text.dbg, and text.* and unicodeText.* of each language; with a
// Polish file also text.POL (Windows-1250), English where it has no text.
//
// usage: vorlix_build_demo SOURCE TEXTFOLDER [POLISH]

#include "codepage/codepage.h"
#include "text/table.h"
#include "text/writer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The order is that of the text columns in the source: index l here is Texts[l] of an entry. The
// number of codes also sets how many fields Parse demands, one more for the key.
const char* const Languages[] = {"ENG", "GER", "ITA"};

struct TEntry {
  std::string Key;
  std::vector<std::string> Texts;  // one per language, Windows-1252
};

// Strips spaces only; a tab at either end stays.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// "\n" becomes CR LF, "\\" one backslash.
std::string Unescape(const std::string& s, bool& ok) {
  // `ok` is only ever cleared here, so the caller sets it to true before each call.
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else if (i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else {
      // A backslash before another character, or at the end, is dropped from the result and
      // reported through `ok`.
      ok = false;
    }
  }
  return out;
}

std::vector<TEntry> Parse(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": kann nicht gelesen werden");
  std::vector<TEntry> entries;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The empty test comes first, so line[0] exists. A "#" marks a comment only in the first
    // column.
    if (Trim(line).empty() || line[0] == '#') continue;
    const auto where = path + ":" + std::to_string(number) + ": ";
    std::vector<std::string> fields;
    std::stringstream parts(line);
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(Trim(field));
    // "KEY | a | b |" splits into three fields, and this adds the fourth, an empty text.
    if (line.back() == '|') fields.push_back({});  // getline drops an empty last field
    if (fields.size() != 1 + std::size(Languages))
      throw std::runtime_error(where + "erwartet: SCHLÜSSEL | Englisch | Deutsch | Italienisch");
    TEntry entry;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      bool ok = true;
      vorlix::TEncodeFailure failure;
      const auto bytes = vorlix::Utf8ToCp1252(Unescape(fields[f], ok), &failure);
      // Checked before the bytes, so a bad escape is reported ahead of a character the code page
      // lacks.
      if (!ok) throw std::runtime_error(where + "unbekannte Escape-Folge");
      if (!bytes) throw std::runtime_error(where + "Zeichen " + vorlix::CodePointName(failure.CodePoint) +
                                           " gibt es in Windows-1252 nicht");
      if (f == 0) {
        if (bytes->empty()) throw std::runtime_error(where + "leerer Schlüssel");
        entry.Key = *bytes;
      } else {
        entry.Texts.push_back(*bytes);
      }
    }
    entries.push_back(std::move(entry));
  }
  // Build puts entry i into Texts[i] without a check of its own, so the count is limited here.
  if (entries.empty() || entries.size() > vorlix::MaxTexts) throw std::runtime_error(path + ": 1 bis 4096 Einträge erwartet");
  return entries;
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so one test covers both the open and
  // the write call.
  if (!out) throw std::runtime_error(file.string() + ": kann nicht geschrieben werden");
}

// The file of one column: keys (-1) or a language's texts.
std::string Build(const std::vector<TEntry>& entries, int column, bool wide) {
  auto table = std::make_unique<vorlix::TTextTable>();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    table->Texts[i].Text = column < 0 ? entries[i].Key : entries[i].Texts[column];
    // Entries are numbered in source order for each file, so the keys file and the language files
    // agree on what entry i is.
    table->Texts[i].OrigIndex = static_cast<int>(i);
  }
  table->TextCount = static_cast<int>(entries.size());
  return vorlix::BuildLanguageFile(*table, wide);
}

}  // namespace

// The Polish file: "KEY | text" lines in UTF-8, each key one of `entries`.
// Its texts replace the English ones of a copy, in Windows-1250.
std::vector<std::string> Polish(const std::string& path, const std::vector<TEntry>& entries) {
  std::vector<std::string> texts;
  // Starting from the English texts means a key the Polish file leaves out keeps its English.
  for (const auto& e : entries) texts.push_back(e.Texts[0]);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": kann nicht gelesen werden");
  const auto cp1250 = *vorlix::TCodePage::Find(1250);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty() || line[0] == '#') continue;
    const auto where = path + ":" + std::to_string(number) + ": ";
    // Only the first bar divides the line; later ones belong to the text.
    const auto bar = line.find('|');
    if (bar == std::string::npos) throw std::runtime_error(where + "erwartet: SCHLÜSSEL | Polnisch");
    const std::string key = Trim(line.substr(0, bar));
    // Set anew for each line, since Unescape never sets it back to true.
    bool ok = true;
    const auto text = cp1250.FromUtf8(Unescape(Trim(line.substr(bar + 1)), ok));
    if (!ok || !text) throw std::runtime_error(where + "kein Text in Windows-1250");
    std::size_t i = 0;
    while (i < entries.size() && entries[i].Key != key) ++i;
    if (i == entries.size()) throw std::runtime_error(where + "unbekannter Schlüssel " + key);
    // When a key comes twice in the Polish file, the later line wins. If two entries share a key,
    // the search above stops at the first.
    texts[i] = *text;
  }
  return texts;
}

// Exits with 2 for a wrong number of arguments, 1 for an error while building and 0 when all is
// written.
int main(int argc, char* argv[]) {
  if (argc != 3 && argc != 4) {
    std::cerr << "Aufruf: vorlix_build_demo QUELLE TEXTORDNER [POLNISCH]\n";
    return 2;
  }
  try {
    // The source is parsed in full before the folder is made, so an error in it leaves the disk
    // untouched.
    const auto entries = Parse(argv[1]);
    const std::filesystem::path folder(argv[2]);
    std::filesystem::create_directories(folder);
    // The keys file has the language files' shape: its strings are the keys.
    Write(folder / "text.dbg", Build(entries, -1, false));
    for (int l = 0; l < static_cast<int>(std::size(Languages)); ++l) {
      Write(folder / (std::string("text.") + Languages[l]), Build(entries, l, false));
      Write(folder / (std::string("unicodeText.") + Languages[l]), Build(entries, l, true));
    }
    // The Polish file is read only after the other languages are written; an error in it ends with
    // exit code 1 but leaves those files in place.
    if (argc == 4) {
      std::vector<TEntry> polish = entries;
      const auto texts = Polish(argv[3], entries);
      // The Polish texts take column 0 of the copy, which is why Build is asked for column 0
      // below. `entries` itself keeps its English.
      for (std::size_t i = 0; i < polish.size(); ++i) polish[i].Texts[0] = texts[i];
      Write(folder / "text.POL", Build(polish, 0, false));
      Write(folder / "unicodeText.POL", Build(polish, 0, true));
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
