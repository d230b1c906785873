#include "reader.h"

#include "errors.h"
#include "installation.h"
#include "paths.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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
  if constexpr (std::endian::native == std::endian::little) {
    std::int32_t word;
    std::memcpy(&word, bytes.data() + pos, 4);
    return word;
  }
  const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + k])); };
  return static_cast<std::int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

// Where the zero-terminated string at `offset` ends: the position of its zero.
std::size_t ZStringEnd(std::string_view bytes, std::int64_t offset, const std::string& path, int entry) {
  if (offset < 0 || offset >= static_cast<std::int64_t>(bytes.size())) ThrowPastEnd(path, entry, offset);
  const char* start = bytes.data() + offset;
  const auto* zero = static_cast<const char*>(std::memchr(start, 0, bytes.size() - static_cast<std::size_t>(offset)));
  if (!zero) ThrowPastEnd(path, entry, offset);
  return static_cast<std::size_t>(zero - bytes.data());
}

}  // namespace

std::string ReadZString(std::string_view bytes, std::int64_t offset, const std::string& path, int entry) {
  const std::size_t end = ZStringEnd(bytes, offset, path, entry);
  return std::string(bytes.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset)));
}

namespace {

// The offset table at the start of a file's bytes, read in place.
struct TOffsets {
  std::string_view Bytes;
  std::size_t Count;
  std::size_t size() const { return Count; }
  std::int32_t operator[](std::size_t k) const { return ReadInt32(Bytes, 4 * k); }
};

// Words are read until the read position equals the first word, which only a
// positive multiple of four is ever reached by; at most MaxTexts of them.
TOffsets ReadOffsets(std::string_view bytes, const std::string& path) {
  const std::int32_t first = bytes.size() >= 4 ? ReadInt32(bytes, 0) : 0;
  const std::int64_t words = first > 0 && first % 4 == 0 ? first / 4 : std::numeric_limits<std::int64_t>::max();
  const std::int64_t stored = std::min<std::int64_t>(words, MaxTexts);
  const auto size = static_cast<std::int64_t>(bytes.size());
  if (size < 4 * stored) ThrowPastEnd(path, static_cast<int>(size / 4), size / 4 * 4);
  if (words > MaxTexts) {
    TErrorFacts f;
    f.Kind = TErrorKind::TooManyEntries;
    f.Path = path;
    f.Offset = 4 * MaxTexts;
    throw EFileError(std::move(f));
  }
  return {bytes, static_cast<std::size_t>(stored)};
}

#if defined(__GNUC__) && defined(__x86_64__)
#define VORLIX_COUNT_AVX2 1
// Where the processor has AVX2, 32 bytes at a time, in two independent sums.
__attribute__((target("avx2"))) std::size_t CountZerosAvx2(const char*& p, const char* end) {
  std::size_t count = 0;
  const __m256i zero = _mm256_setzero_si256();
  while (end - p >= 64) {
    // Each byte of a sum counts up to 255 rounds.
    const char* stop = p + std::min<std::ptrdiff_t>((end - p) / 64, 255) * 64;
    __m256i a = zero, b = zero;
    for (; p != stop; p += 64) {
      a = _mm256_sub_epi8(a, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), zero));
      b = _mm256_sub_epi8(b, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), zero));
    }
    const __m256i sums = _mm256_add_epi64(_mm256_sad_epu8(a, zero), _mm256_sad_epu8(b, zero));
    count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                      _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  }
  return count;
}
#endif

std::size_t CountZeros(const char* p, const char* end) {
  std::size_t count = 0;
#if defined(VORLIX_COUNT_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) count += CountZerosAvx2(p, end);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 16) {
    // Each byte of the sum counts up to 255 rounds.
    const char* stop = p + std::min<std::ptrdiff_t>((end - p) / 16, 255) * 16;
    __m128i sum = zero;
    for (; p != stop; p += 16)
      sum = _mm_sub_epi8(sum, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zero));
    const __m128i halves = _mm_sad_epu8(sum, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) + static_cast<std::size_t>(_mm_extract_epi16(halves, 4));
  }
#endif
  return count + static_cast<std::size_t>(std::count(p, end, '\0'));
}

// Files written in the usual way hold their strings one after the other in
// the order of the offsets: string k ends just before string k+1 starts.
// Takes every string, take(k, start, end) with end the position of its zero,
// checking that layout on the way; one count of the zero bytes then proves
// that no string ends earlier. False for any other layout, possibly after
// taking some strings: the caller reads them again one by one.
template <class Take>
bool TakeConsecutive(std::string_view bytes, const TOffsets& offsets, Take& take) {
  const std::size_t n = offsets.size();
  const auto inside = [&](std::int32_t offset) { return offset >= 0 && static_cast<std::size_t>(offset) < bytes.size(); };
  std::int32_t start = offsets[0];
  if (!inside(start)) return false;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const std::int32_t next = offsets[k + 1];
    if (next <= start || !inside(next) || bytes[static_cast<std::size_t>(next) - 1] != '\0') return false;
    take(static_cast<int>(k), static_cast<std::size_t>(start), static_cast<std::size_t>(next) - 1);
    start = next;
  }
  const auto* zero = static_cast<const char*>(std::memchr(bytes.data() + start, 0, bytes.size() - start));
  if (!zero) return false;
  take(static_cast<int>(n - 1), static_cast<std::size_t>(start), static_cast<std::size_t>(zero - bytes.data()));
  return CountZeros(bytes.data() + offsets[0], zero + 1) == n;
}

// Takes the strings one by one, searching for each one's end. Raises
// ReadPastEnd at the first string that has no place in the file, after the
// strings before it were taken.
template <class Take>
void TakeEach(std::string_view bytes, const TOffsets& offsets, const std::string& path, Take& take) {
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    const auto entry = static_cast<int>(k);
    take(entry, static_cast<std::size_t>(offsets[k]), ZStringEnd(bytes, offsets[k], path, entry));
  }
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
  TSharedBuffer keys = ReadWholeFile(fs, keysPath);
  const auto keyOffsets = ReadOffsets(keys.view(), keysPath);
  table.TextCount = static_cast<int>(keyOffsets.size());
  TSharedBuffer::TShare shareKey(keys);
  auto takeKey = [&](int i, std::size_t start, std::size_t end) {
    TText& t = table.Texts[i];
    t.Offset = keyOffsets[i];
    shareKey(t.Key, keys.data() + start, end - start);
    t.OrigIndex = i;
  };
  if (TakeConsecutive(keys.view(), keyOffsets, takeKey)) {
    if (addKey)
      for (int i = 0; i < table.TextCount; ++i) addKey(table.Texts[i].Key);
  } else {
    // All offsets first, as the offset table is read; then each key in turn.
    for (int i = 0; i < table.TextCount; ++i) table.Texts[i].Offset = keyOffsets[i];
    auto takeAndAdd = [&](int i, std::size_t start, std::size_t end) {
      takeKey(i, start, end);
      if (addKey) addKey(table.Texts[i].Key);
    };
    TakeEach(keys.view(), keyOffsets, keysPath, takeAndAdd);
  }

  const std::string langPath = ToNativePath(LanguageFilePath(installDir, code));
  if (!IsSafeLanguageCode(code)) ThrowFileError(TErrorKind::PathNotFound, langPath);
  TSharedBuffer texts = ReadWholeFile(fs, langPath);
  const auto offsets = ReadOffsets(texts.view(), langPath);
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
  TSharedBuffer::TShare shareText(texts);
  auto takeText = [&](int i, std::size_t start, std::size_t end) {
    TText& t = table.Texts[i];
    t.Offset = offsets[i];
    shareText(t.Text, texts.data() + start, end - start);
  };
  if (!TakeConsecutive(texts.view(), offsets, takeText)) TakeEach(texts.view(), offsets, langPath, takeText);
}

void LoadLanguage(const std::string& code, const TAddKey& addKey) {
  LoadLanguage(ProgramTable, InstallDir, code, addKey);
}

}  // namespace vorlix
