#include "reader.h"

#include "errors.h"
#include "installation.h"
#include "paths.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorlix {

namespace {

[[noreturn]] void ThrowPastEnd(const std::string& path, int entry, std::int64_t offset) {
  TErrorFacts f;
  f.Kind = TErrorKind::ReadPastEnd;
  f.Path = path;
  f.Entry = entry;
  f.Offset = offset;
  throw EFileError(std::move(f));
}

std::int32_t ReadInt32(std::string_view bytes, std::size_t pos) {
  const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + k])); };
  return static_cast<std::int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

// Into an existing string, so that a table loaded again keeps its buffers.
void ReadZStringInto(std::string_view bytes, std::int64_t offset, const std::string& path, int entry,
                     std::string& out) {
  if (offset < 0 || offset >= static_cast<std::int64_t>(bytes.size())) ThrowPastEnd(path, entry, offset);
  const char* start = bytes.data() + offset;
  const auto* zero = static_cast<const char*>(std::memchr(start, 0, bytes.size() - static_cast<std::size_t>(offset)));
  if (!zero) ThrowPastEnd(path, entry, offset);
  out.assign(start, zero);
}

}  // namespace

std::string ReadZString(std::string_view bytes, std::int64_t offset, const std::string& path, int entry) {
  std::string s;
  ReadZStringInto(bytes, offset, path, entry, s);
  return s;
}

namespace {

// The words of an offset table; at most MaxTexts of them.
std::vector<std::int32_t> ReadOffsets(std::string_view bytes, const std::string& path) {
  std::vector<std::int32_t> words;
  std::size_t pos = 0;
  do {
    if (words.size() == MaxTexts) {
      TErrorFacts f;
      f.Kind = TErrorKind::TooManyEntries;
      f.Path = path;
      f.Offset = static_cast<std::int64_t>(pos);
      throw EFileError(std::move(f));
    }
    if (pos + 4 > bytes.size()) ThrowPastEnd(path, static_cast<int>(words.size()), static_cast<std::int64_t>(pos));
    words.push_back(ReadInt32(bytes, pos));
    if (pos == 0 && words[0] > 0) words.reserve(std::min<std::size_t>(words[0] / 4, MaxTexts));
    pos += 4;
  } while (static_cast<std::int64_t>(pos) != words[0]);
  return words;
}

}  // namespace

int ReadOffsetTable(std::string_view bytes, TTextTable& table, const std::string& path) {
  const auto words = ReadOffsets(bytes, path);
  for (std::size_t k = 0; k < words.size(); ++k) table.Texts[k].Offset = words[k];
  return static_cast<int>(words.size());
}

void LoadLanguage(TTextTable& table, const std::string& installDir, const std::string& code,
                  const TAddKey& addKey, TFileSystem& fs) {
  const std::string keysPath = ToNativePath(KeysFilePath(installDir));
  const std::string keys = ReadWholeFile(fs, keysPath);
  table.TextCount = ReadOffsetTable(keys, table, keysPath);
  for (int i = 0; i < table.TextCount; ++i) {
    TText& t = table.Texts[i];
    ReadZStringInto(keys, t.Offset, keysPath, i, t.Key);
    t.OrigIndex = i;
    if (addKey) addKey(t.Key);
  }

  const std::string langPath = ToNativePath(LanguageFilePath(installDir, code));
  if (!IsSafeLanguageCode(code)) ThrowFileError(TErrorKind::PathNotFound, langPath);
  const std::string texts = ReadWholeFile(fs, langPath);
  const auto offsets = ReadOffsets(texts, langPath);
  const int count = static_cast<int>(offsets.size());
  if (count != table.TextCount) {
    // Texts would land on the wrong keys, and a save would drop entries.
    TErrorFacts f;
    f.Kind = TErrorKind::CountMismatch;
    f.Path = langPath;
    f.Count = count;
    f.Expected = table.TextCount;
    throw EFileError(std::move(f));
  }
  for (int i = 0; i < count; ++i) {
    TText& t = table.Texts[i];
    t.Offset = offsets[i];
    ReadZStringInto(texts, t.Offset, langPath, i, t.Text);
  }
}

void LoadLanguage(const std::string& code, const TAddKey& addKey) {
  LoadLanguage(ProgramTable, InstallDir, code, addKey);
}

}  // namespace vorlix
