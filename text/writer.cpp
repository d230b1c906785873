#include "text/writer.h"

#include "install/installation.h"
#include "install/paths.h"
#include "text/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace vorlix {

namespace {

void AppendInt32(std::string& out, std::size_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

const char* const TemporaryPrefix = "~vorlix-";
const char* const TemporarySuffix = ".tmp";

unsigned long ThisProcess() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

bool ProcessRuns(unsigned long id) {
#ifdef _WIN32
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
  const bool runs = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return runs;
#else
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

// The process id in a temporary's name "~vorlix-ID-REST.tmp"; 0 for any other name.
unsigned long ProcessOfTemporary(std::string_view name) {
  const std::string_view prefix = TemporaryPrefix, suffix = TemporarySuffix;
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  unsigned long id = 0;
  std::size_t k = prefix.size();
  for (; k < name.size() && name[k] >= '0' && name[k] <= '9' && id < 100000000; ++k) id = id * 10 + (name[k] - '0');
  return k > prefix.size() && k < name.size() && name[k] == '-' ? id : 0;
}

// The separator names are joined with, and every one a path may hold.
#ifdef _WIN32
constexpr char Separator = '\\';
constexpr std::string_view Separators = "\\/";
#else
constexpr char Separator = '/';
constexpr std::string_view Separators = "/";
#endif

// Cut at the last separator: std::filesystem would read the Windows-1252
// name as another encoding on Windows and spoil every non-ASCII letter.
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(Separators);
  if (cut == std::string::npos) return std::string();
  std::string folder = path.substr(0, cut);
  if (folder.empty() || folder.back() == ':') folder += path[cut];  // a root
  return folder;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return Separators.find(folder.back()) != std::string_view::npos ? folder + name : folder + Separator + name;
}

// Creates a new temporary in `folder` holding `contents`, on the disk, with
// the permissions of `modeFrom`; returns its path. Names are random, and a
// name that is taken is never opened.
std::string WriteTemporary(TFileSystem& fs, const std::string& folder, const std::string& modeFrom,
                           const TContents& contents) {
  std::string path = TemporaryPath(folder);
  for (int tries = 0; tries < 8 && fs.Exists(path); ++tries) path = TemporaryPath(folder);
  auto file = fs.CreateNew(path, modeFrom);
  try {
    contents([&](std::string_view piece) { file->Write(piece.data(), piece.size()); });
    file->Sync();
    file->Close();
  } catch (...) {
    file.reset();
    try {
      fs.Remove(path);
    } catch (...) {
    }
    throw;
  }
  return path;
}

}  // namespace

std::string TemporaryPath(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  std::string part;
  for (std::uint64_t r = random(), k = 0; k < 16; ++k, r >>= 4) part += digits[r & 15];
  return InFolder(folder, TemporaryPrefix + std::to_string(ThisProcess()) + "-" + part + TemporarySuffix);
}

void RemoveStaleTemporaries(TFileSystem& fs, const std::string& folder) {
  for (const std::string& name : fs.List(folder)) {
    const unsigned long owner = ProcessOfTemporary(name);
    if (owner == 0 || (owner != ThisProcess() && ProcessRuns(owner))) continue;
    try {
      fs.Remove(InFolder(folder, name));
    } catch (const EFileError&) {
      // Not ours to remove after all, or not now; it harms no save.
    }
  }
}

void WriteLanguageFile(TTextTable& table, bool wide, const TPut& put) {
  const std::vector<int> order = table.FileOrder();
  if (std::find(order.begin(), order.end(), -1) != order.end())
    throw std::logic_error("text table: file positions are not a permutation");
  const std::size_t unit = wide ? 2 : 1;
  // The offset table first: each string's position follows from the lengths before it.
  std::string piece;
  std::size_t pos = 4 * order.size();
  for (const int s : order) {
    TText& t = table.Texts[s];
    t.Offset = static_cast<std::int32_t>(pos);
    AppendInt32(piece, pos);
    pos += (t.Text.size() + 1) * unit;
  }
  // Then the strings, handed on in pieces of about 1 MiB: large writes let the
  // system keep the file's data in large blocks, which is cheaper to write
  // and to free than many small ones.
  constexpr std::size_t PieceSize = 1 << 20;
  for (const int s : order) {
    const std::string& text = table.Texts[s].Text;
    const std::size_t at = piece.size();
    piece.resize(at + (text.size() + 1) * unit);  // zero-filled: the terminator is in place
    char* to = piece.data() + at;
    if (wide) {
      // Each byte becomes the 16-bit unit of the same value.
      for (const char c : text) {
        *to++ = c;
        *to++ = '\0';
      }
    } else {
      std::copy(text.begin(), text.end(), to);
    }
    if (piece.size() >= PieceSize) {
      put(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) put(piece);
}

std::string BuildLanguageFile(TTextTable& table, bool wide) {
  std::string bytes;
  WriteLanguageFile(table, wide, [&](std::string_view piece) { bytes += piece; });
  return bytes;
}

TFileTransaction::~TFileTransaction() {
  if (!committed_) RollBack();
}

void TFileTransaction::Stage(const std::string& target, const TContents& contents) {
  TStaged file;
  file.Target = fs_.LinkTarget(target);
  const std::string folder = FolderOf(file.Target);
  const bool folderSeen = std::any_of(staged_.begin(), staged_.end(),
                                      [&](const TStaged& s) { return FolderOf(s.Target) == folder; });
  if (!folderSeen) RemoveStaleTemporaries(fs_, folder);
  file.Existed = fs_.Exists(file.Target);
  file.Temporary = WriteTemporary(fs_, folder, file.Target, contents);
  staged_.push_back(std::move(file));
}

void TFileTransaction::Commit(const TBeforeReplacing& before) {
  if (before) before();
  for (std::size_t k = 0; k < staged_.size(); ++k) {
    TStaged& file = staged_[k];
    // Until the last rename, keep each old file under a second name so that
    // a failure can put it back. A link costs no copy; file systems without
    // links get a copy.
    if (file.Existed && k + 1 < staged_.size()) {
      const std::string folder = FolderOf(file.Target);
      const std::string link = TemporaryPath(folder);
      if (fs_.Link(file.Target, link))
        file.Backup = link;
      else
        file.Backup = WriteTemporary(fs_, folder, file.Target,
                                     [&](const TPut& put) { put(ReadWholeFile(fs_, file.Target)); });
    }
    fs_.Rename(file.Temporary, file.Target);
    file.Replaced = true;
  }
  committed_ = true;
  std::vector<std::string> folders;
  for (const TStaged& file : staged_) {
    const std::string folder = FolderOf(file.Target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    if (file.Backup.empty()) continue;
    try {
      fs_.Remove(file.Backup);
    } catch (const EFileError&) {
      // A leftover copy is removed by the next save.
    }
  }
  // Every file is new now; the flush only makes the renames durable sooner,
  // and the system does that on its own shortly after.
  for (const std::string& folder : folders) {
    try {
      fs_.SyncFolder(folder);
    } catch (const EFileError&) {
    }
  }
}

void TFileTransaction::RollBack() noexcept {
  for (auto file = staged_.rbegin(); file != staged_.rend(); ++file) {
    try {
      if (file->Replaced) {
        if (file->Existed)
          fs_.Rename(file->Backup, file->Target);
        else
          fs_.Remove(file->Target);
      }
    } catch (...) {
      // Nothing more can be done; the first error is the one reported.
    }
    for (const std::string* path : {&file->Temporary, &file->Backup}) {
      try {
        if (!path->empty() && fs_.Exists(*path)) fs_.Remove(*path);
      } catch (...) {
      }
    }
  }
}

void SaveLanguageFiles(TTextTable& table, const std::string& textsPath, const std::string& widePath,
                       TFileSystem& fs, const TBeforeReplacing& before) {
  // A rename would replace a read-only file; refuse it as opening it would.
  for (const auto* target : {&textsPath, &widePath})
    if (fs.Exists(*target)) fs.OpenExisting(*target)->Close();

  // Each file is written into its temporary as it is made, never held whole.
  TFileTransaction save(fs);
  save.Stage(textsPath, [&](const TPut& put) { WriteLanguageFile(table, false, put); });
  save.Stage(widePath, [&](const TPut& put) { WriteLanguageFile(table, true, put); });
  save.Commit(before);
}

void SaveLanguage(TTextTable& table, const std::string& installDir, const std::string& code, TFileSystem& fs,
                  const TBeforeReplacing& before) {
  const std::string textsPath = ToNativePath(LanguageFilePath(installDir, code));
  if (!IsSafeLanguageCode(code)) ThrowFileError(TErrorKind::PathNotFound, textsPath);
  SaveLanguageFiles(table, textsPath, ToNativePath(WideLanguageFilePath(installDir, code)), fs, before);
}

}  // namespace vorlix
