#include "writer.h"

#include "errors.h"
#include "installation.h"
#include "paths.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifdef _WIN32
#include <process.h>
#define VORLIX_GETPID _getpid
#else
#include <unistd.h>
#define VORLIX_GETPID getpid
#endif

namespace vorlix {

namespace {

void PutInt32(std::string& out, std::size_t pos, std::int64_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  out[pos] = static_cast<char>(v & 0xFF);
  out[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
  out[pos + 2] = static_cast<char>((v >> 16) & 0xFF);
  out[pos + 3] = static_cast<char>((v >> 24) & 0xFF);
}

// A name in the Text folder that is never taken for a language ("text.*").
std::string TemporaryPath(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "~vorlix-" + std::to_string(VORLIX_GETPID()) + "-" + std::to_string(counter++) + ".tmp";
  return folder.empty() ? name : folder + "/" + name;
}

// Creates a temporary with `bytes`, on the disk, with the mode of `target`.
std::string WriteTemporary(TFileSystem& fs, const std::string& folder, const std::string& target,
                           std::string_view bytes, std::vector<std::string>& made) {
  std::string path = TemporaryPath(folder);
  auto file = fs.CreateNew(path, target);
  made.push_back(path);
  file->Write(bytes.data(), bytes.size());
  file->Sync();
  file->Close();
  return path;
}

// Each byte becomes the 16-bit unit of the same value, eight bytes at a time.
void WidenInto(std::string_view text, char* out) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; k + 16 <= text.size(); k += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + 16), _mm_unpackhi_epi8(bytes, zero));
  }
#else
  const auto spread = [](std::uint64_t four) {  // 4 bytes to 4 little-endian units
    four = (four | (four << 16)) & 0x0000FFFF0000FFFFull;
    return (four | (four << 8)) & 0x00FF00FF00FF00FFull;
  };
  if constexpr (std::endian::native == std::endian::little) {
    for (; k + 8 <= text.size(); k += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, text.data() + k, 8);
      const std::uint64_t lo = spread(eight & 0xFFFFFFFFull), hi = spread(eight >> 32);
      std::memcpy(out + 2 * k, &lo, 8);
      std::memcpy(out + 2 * k + 8, &hi, 8);
    }
  }
#endif
  for (; k < text.size(); ++k) out[2 * k] = text[k];  // the high bytes are already zero
}

}  // namespace

std::string BuildLanguageFile(TTextTable& table, bool wide) {
  const std::vector<int> order = table.FileOrder();
  const std::size_t n = order.size();
  std::size_t size = 4 * n;
  for (const int s : order) {
    if (s < 0) throw std::logic_error("text table: file positions are not a permutation");
    size += (table.Texts[s].Text.size() + 1) * (wide ? 2 : 1);
  }
  std::string out(size, '\0');
  std::size_t pos = 4 * n;
  for (std::size_t j = 0; j < n; ++j) {
    TText& t = table.Texts[order[j]];
    t.Offset = static_cast<std::int32_t>(pos);
    PutInt32(out, 4 * j, static_cast<std::int64_t>(pos));
    if (wide) {
      WidenInto(t.Text, out.data() + pos);
      pos += 2 * t.Text.size() + 2;
    } else {
      std::memcpy(out.data() + pos, t.Text.data(), t.Text.size());
      pos += t.Text.size() + 1;
    }
  }
  return out;
}

void SaveLanguage(TTextTable& table, const std::string& installDir, const std::string& code, TFileSystem& fs) {
  const std::string langPath = ToNativePath(LanguageFilePath(installDir, code));
  const std::string widePath = ToNativePath(WideLanguageFilePath(installDir, code));
  if (!IsSafeLanguageCode(code)) ThrowFileError(TErrorKind::PathNotFound, langPath);
  // Cut at the last separator: std::filesystem would read the Windows-1252
  // name as another encoding on Windows and spoil every non-ASCII letter.
  const std::size_t cut = langPath.find_last_of(
#ifdef _WIN32
      "\\/"
#else
      "/"
#endif
  );
  std::string folder = cut == std::string::npos ? std::string() : langPath.substr(0, cut);
  if (cut != std::string::npos && (folder.empty() || folder.back() == ':')) folder += langPath[cut];  // a root

  // A rename would replace a read-only file; refuse it as opening it would.
  for (const auto* target : {&langPath, &widePath})
    if (fs.Exists(*target)) fs.OpenExisting(*target)->Close();

  const std::string bytes8 = BuildLanguageFile(table, false);
  const std::string bytes16 = BuildLanguageFile(table, true);

  std::vector<std::string> made;  // temporaries to remove when the save fails
  std::string backup;             // the old language file under a second name, once made
  bool languageReplaced = false;
  try {
    const std::string tmp8 = WriteTemporary(fs, folder, langPath, bytes8, made);
    const std::string tmp16 = WriteTemporary(fs, folder, widePath, bytes16, made);
    // The two renames are two steps: keep the old language file until the
    // wide file has been replaced too, so that a failure between them can
    // put it back.
    if (fs.Exists(langPath)) {
      // A second name costs no copy; file systems without links get a copy.
      const std::string link = TemporaryPath(folder);
      if (fs.Link(langPath, link)) {
        made.push_back(link);
        backup = link;
      } else {
        backup = WriteTemporary(fs, folder, langPath, ReadWholeFile(fs, langPath).view(), made);
      }
    }
    fs.Rename(tmp8, langPath);
    languageReplaced = true;
    fs.Rename(tmp16, widePath);
    made.clear();
  } catch (...) {
    if (languageReplaced) {
      try {
        if (backup.empty())
          fs.Remove(langPath);  // there was none before
        else
          fs.Rename(backup, langPath);
      } catch (...) {
        // Nothing more can be done; the first error is the one to report.
      }
    }
    for (const auto& path : made) {
      try {
        fs.Remove(path);
      } catch (...) {
      }
    }
    throw;
  }
  if (!backup.empty()) {
    try {
      fs.Remove(backup);
    } catch (...) {
      // Both files are saved; a leftover copy is not worth failing the save for.
    }
  }
  fs.SyncFolder(folder);
}

void SaveLanguage(const std::string& code) { SaveLanguage(ProgramTable, InstallDir, code); }

}  // namespace vorlix
