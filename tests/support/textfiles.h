#pragma once
// Builds the game's offset-table files and game folders for tests.

#include "tests/support/loading.h"
#include "text/reader.h"
#include "text/table.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlix::test {

// A well-formed file: the table, then the strings back to back in order.
std::string OffsetTableFile(const std::vector<std::string>& strings, bool wide = false);

// Any layout: the given table words, then `body` as it stands. Offsets in
// the words count from the start of the file, so the body starts at 4 * words.
std::string RawFile(const std::vector<std::int32_t>& words, const std::string& body);

// The same strings widened byte by byte, as the game's wide files hold them.
std::string Widen(const std::string& bytes);

// Every byte a text can hold, 1 to 255, in order.
std::string AllBytes();

// A scratch folder removed at the end of the test.
class TScratchDir {
public:
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }

private:
  std::filesystem::path path_;
};

// A game installation: <root>/Text with the files a test puts there, built
// apart from the writer under test, so that saves are checked against bytes
// the writer did not make.
class TGameDir {
public:
  // gameFolderName (UTF-8): a folder inside the scratch one as the game's
  // root, to give the game a name of the test's choice.
  explicit TGameDir(const std::string& textFolderName = "Text", const std::string& gameFolderName = {});
  std::string Dir() const { return root_.string(); }
  std::filesystem::path TextDir() const { return root_ / textFolder_; }
  std::string TextFile(const std::string& name) const { return (TextDir() / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;
  void Keys(const std::vector<std::string>& keys) const;  // text.dbg
  // text.CODE and unicodeText.CODE with the given texts.
  void Language(const std::string& code, const std::vector<std::string>& texts) const;
  // Keys file and one language with the given keys and texts.
  void WriteLanguage(const std::string& code, const std::vector<std::string>& keys,
                     const std::vector<std::string>& texts) const;
  std::vector<std::string> Names() const;  // sorted names in the Text folder
  // The language as the editor loads it (defined here: programs that never
  // load, such as the fuzz seed maker, need not link the reader).
  std::unique_ptr<TTextTable> Load(const std::string& code = "ENG") const {
    auto t = std::make_unique<TTextTable>();
    LoadLanguage(*t, Dir(), code, nullptr);
    return t;
  }

private:
  TScratchDir scratch_;
  std::filesystem::path root_;
  std::string textFolder_;
};

// The separator of the game's paths in messages: the platform's one.
#ifdef _WIN32
inline const std::string Sep = "\\";
#else
inline const std::string Sep = "/";
#endif

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vorlix::test
