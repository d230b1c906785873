/*
 * Fills the text table from two files' bytes, keys first, because they set the TextCount that the
 * language file's count must match. TTableFile reports a fault instead of raising, and
 * ValueOrThrow turns it into an EFileError that names the file, so loading stops at the first one.
 */
#include "text/reader.h"

#include "install/installation.h"
#include "files/errors.h"
#include "text/tablefile.h"
#include "text/writer.h"

namespace vorlix {

namespace {

template <class T>
T ValueOrThrow(TChecked<T> checked, const std::string& path) {
  // The fault decides, not the value: a string without its end still carries what was read.
  if (checked.Fault) throw EFileError(checked.Fault->Facts(path));
  return std::move(checked.Value);
}

// The entry count of a file's offset table, after which its words are read.
int CountOf(const TTableFile& file, const std::string& path) { return ValueOrThrow(file.Count(), path); }

std::int32_t OffsetOf(const TTableFile& file, int entry, const std::string& path) {
  return ValueOrThrow(file.WordAt(4LL * entry, entry), path);
}

}  // namespace

// With a first word of 12, words are read at 0, 4 and 8, and the count is 3. A count fault is
// raised before any slot changes.
int ReadOffsetTable(std::string_view bytes, TTextTable& table, const std::string& path) {
  const TTableFile file(bytes);
  const int count = CountOf(file, path);
  for (int k = 0; k < count; ++k) table.Texts[k].Offset = OffsetOf(file, k, path);
  return count;
}

// TextCount is set before the strings are read, so a fault at entry i leaves old keys from slot i
// on.
void LoadKeys(TTextTable& table, std::string_view keys, const std::string& keysPath, const TAddKey& addKey) {
  const TTableFile keysFile(keys);
  table.TextCount = ReadOffsetTable(keys, table, keysPath);
  for (int i = 0; i < table.TextCount; ++i) {
    TText& t = table.Texts[i];
    t.Key = ValueOrThrow(keysFile.StringAt(WordOffset(t.Offset), i), keysPath);
    t.OrigIndex = i;
    if (addKey) addKey(t.Key);
  }
}

void LoadTexts(TTextTable& table, std::string_view texts, const std::string& textsPath) {
  const TTableFile textsFile(texts);
  const int count = CountOf(textsFile, textsPath);
  if (count != table.TextCount) {
    // Texts would land on the wrong keys, and a save would drop entries.
    TErrorFacts f;
    f.Kind = TErrorKind::CountMismatch;
    f.Path = textsPath;
    f.Count = count;
    f.Expected = table.TextCount;
    throw EFileError(std::move(f));
  }
  // Entry i goes to slot i whatever its OrigIndex, so the slots must still be in file order, not
  // yet sorted.
  for (int i = 0; i < count; ++i) {
    TText& t = table.Texts[i];
    t.Offset = OffsetOf(textsFile, i, textsPath);
    t.Text = ValueOrThrow(textsFile.StringAt(WordOffset(t.Offset), i), textsPath);
  }
}

std::string ReadGameFile(TFileSystem& fs, const std::string& path, TFileIdentity* identity) {
  return ReadWholeFile(fs, path, MaxLanguageFileSize, identity);
}

void LoadLanguageFiles(TTextTable& table, const std::string& keysPath, const std::string& textsPath,
                       const TAddKey& addKey, TFileSystem& fs, TFileIdentity* textsRead) {
  // The file's bytes live until the call returns; Key and Text are copies and outlast them.
  LoadKeys(table, ReadGameFile(fs, keysPath), keysPath, addKey);
  LoadTexts(table, ReadGameFile(fs, textsPath, textsRead), textsPath);
}

void LoadLanguage(TTextTable& table, const TLanguageFiles& files, const TAddKey& addKey, TFileSystem& fs,
                  TFileIdentity* textsRead) {
  if (!IsSafeLanguageCode(files.Code)) ThrowFileError(TErrorKind::PathNotFound, files.Text);
  LoadLanguageFiles(table, files.Keys, files.Text, addKey, fs, textsRead);
}

}  // namespace vorlix
