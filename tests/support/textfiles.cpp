/*
 * Builds text files byte by byte and lays them out in folders that live for one test. A table file
 * is a row of four-byte offsets followed by the strings they point to; a game folder gets each
 * language as two such tables, one narrow and one wide. Reading and writing whole files goes
 * through two helpers that throw on failure, so a broken setup does not pass unnoticed.
 */
#include "tests/support/textfiles.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorlix::test {

namespace {

// Lowest byte first: 258 becomes 02 01 00 00. The shifts work on the unsigned value, so negative
// numbers keep their bit pattern.
void PutWord(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
}

}  // namespace

// Each byte becomes a two-byte unit of the same value, low byte first. Nothing is decoded, so a
// UTF-8 sequence of two bytes gives two units.
std::string Widen(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) out += c, out += '\0';
  return out;
}

std::string OffsetTableFile(const std::vector<std::string>& strings, bool wide) {
  std::vector<std::int32_t> words;
  std::string body;
  // Offsets count from the start of the file, so the first string begins right after the table.
  // For "ab" and "c" the base is 8 and the offsets are 8 and 11; wide, with two-byte terminators,
  // they are 8 and 14.
  const auto base = static_cast<std::int32_t>(4 * strings.size());
  for (const auto& s : strings) {
    words.push_back(base + static_cast<std::int32_t>(body.size()));
    body += wide ? Widen(s) + std::string(2, '\0') : s + std::string(1, '\0');
  }
  return RawFile(words, body);
}

// The words are not checked against the body, so offsets may point anywhere.
std::string RawFile(const std::vector<std::int32_t>& words, const std::string& body) {
  std::string out;
  for (const auto w : words) PutWord(out, w);
  return out + body;
}

TScratchDir::TScratchDir() {
#ifdef _WIN32
  // No mkdtemp here: a random name, created only when it does not exist yet.
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / ("vorlix-test-" + std::to_string(random()));
    // create_directory returns false for a folder that already exists, so a name in use leads to
    // another attempt.
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
  }
  if (path_.empty()) throw std::runtime_error("no scratch folder");
#else
  std::string tmpl = (std::filesystem::temp_directory_path() / "vorlix-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so tmpl holds the real name afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
#endif
}

TScratchDir::~TScratchDir() {
  // Errors go into ec and are dropped, since an exception leaving a destructor would end the
  // program.
  std::error_code ec;
  // Tests may leave read-only entries; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// The root is computed from scratch_, which therefore has to be declared before root_.
TGameDir::TGameDir(const std::string& textFolderName, const std::string& gameFolderName)
    : root_(gameFolderName.empty() ? scratch_.Path()
                                   : scratch_.Path() / std::u8string(gameFolderName.begin(), gameFolderName.end())),
      textFolder_(textFolderName) {
  std::filesystem::create_directories(TextDir());
}

void TGameDir::Write(const std::string& name, const std::string& bytes) const {
  WriteFileBytes(TextDir() / name, bytes);
}

std::string TGameDir::Read(const std::string& name) const { return ReadFileBytes(TextDir() / name); }

bool TGameDir::Has(const std::string& name) const { return std::filesystem::exists(TextDir() / name); }

void TGameDir::Keys(const std::vector<std::string>& keys) const { Write("text.dbg", OffsetTableFile(keys)); }

void TGameDir::Language(const std::string& code, const std::vector<std::string>& texts) const {
  Write("text." + code, OffsetTableFile(texts));
  Write("unicodeText." + code, OffsetTableFile(texts, true));
}

void TGameDir::WriteLanguage(const std::string& code, const std::vector<std::string>& keys,
                             const std::vector<std::string>& texts) const {
  Keys(keys);
  Language(code, texts);
}

std::vector<std::string> TGameDir::Names() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(TextDir())) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream all;
  // An empty file sets the fail bit on the string stream here, but str() still gives an empty
  // string.
  all << in.rdbuf();
  return all.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string AllBytes() {
  std::string all;
  // Zero is left out, as it ends a string in the table files.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  return all;
}

}  // namespace vorlix::test
