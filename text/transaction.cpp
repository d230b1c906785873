#include "text/transaction.h"

#include "text/errors.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace vorlix {

namespace {

const char* const TemporaryPrefix = "~vorlix-";
const char* const TemporarySuffix = ".tmp";
const char* const JournalSuffix = ".journal";
const char* const JournalHeader = "vorlix-journal 1";
const char* const JournalEnd = "end";
// Two files' names and paths; anything larger is not a journal of ours.
constexpr std::int64_t MaxJournalSize = 1 << 16;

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

bool IsJournalName(std::string_view name) {
  return name.size() > std::string_view(TemporaryPrefix).size() + std::string_view(JournalSuffix).size() &&
         name.starts_with(TemporaryPrefix) && name.ends_with(JournalSuffix);
}

// The separator names are joined with, and every one a path may hold.
#ifdef _WIN32
constexpr char Separator = '\\';
constexpr std::string_view Separators = "\\/";
#else
constexpr char Separator = '/';
constexpr std::string_view Separators = "/";
#endif

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return Separators.find(folder.back()) != std::string_view::npos ? folder + name : folder + Separator + name;
}

std::string NameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(Separators);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Creates a new temporary in `folder`, with the permissions of `modeFrom`,
// fills it through `fill` and flushes it to the disk; returns its path.
// `fill` gets the open file, and may replace it (a library that writes by
// name closes it first and hands back the file reopened). Names are random,
// and a name that is taken is never opened.
std::string NewTemporary(TFileSystem& fs, const std::string& folder, const std::string& modeFrom,
                         const std::function<void(std::unique_ptr<TFile>& file, const std::string& path)>& fill) {
  std::string path = TemporaryPath(folder);
  for (int tries = 0; tries < 8 && fs.Exists(path); ++tries) path = TemporaryPath(folder);
  auto file = fs.CreateNew(path, modeFrom);
  try {
    fill(file, path);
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

std::string WriteTemporary(TFileSystem& fs, const std::string& folder, const std::string& modeFrom,
                           const TContents& contents) {
  return NewTemporary(fs, folder, modeFrom, [&](std::unique_ptr<TFile>& file, const std::string&) {
    contents([&](std::string_view piece) { file->Write(piece.data(), piece.size()); });
  });
}

// The journal: a header, one line per target ("EXISTED TAB TARGET TAB
// TEMPORARY TAB BACKUP", the last two as names in the target's folder), and
// an end mark. A target in the journal's own folder is recorded by its name
// alone, so that the journal holds whatever path later leads to that folder
// (relative or absolute, through a linked folder); one elsewhere (a language
// file linked into another folder) by its path. It is written whole through
// a temporary, so a journal without its end mark was never ours.
std::string JournalText(const std::vector<TFileTransaction::TStaged>& staged, const std::string& journalFolder) {
  std::string text = std::string(JournalHeader) + "\n";
  for (const auto& s : staged)
    text += std::string(s.Existed ? "1" : "0") + "\t" +
            (FolderOf(s.Target) == journalFolder ? NameOf(s.Target) : s.Target) + "\t" + NameOf(s.Temporary) +
            "\t" + NameOf(s.Backup) + "\n";
  return text + JournalEnd + "\n";
}

std::vector<std::string> SplitLines(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t cut; (cut = text.find(at, from)) != std::string::npos; from = cut + 1)
    parts.push_back(text.substr(from, cut - from));
  parts.push_back(text.substr(from));
  return parts;
}

bool IsTemporaryName(const std::string& name) {
  return ProcessOfTemporary(name) != 0 && name.find_first_of(Separators) == std::string::npos;
}

// The entries of a journal's text, a bare target name taken from the
// journal's folder; false when it is not a whole journal of ours.
bool ParseJournal(const std::string& text, const std::string& journalFolder,
                  std::vector<TFileTransaction::TStaged>& staged) {
  std::vector<std::string> lines = SplitLines(text, '\n');
  if (lines.size() < 3 || lines[0] != JournalHeader || !lines.back().empty() || lines[lines.size() - 2] != JournalEnd)
    return false;
  for (std::size_t k = 1; k + 2 < lines.size(); ++k) {
    const std::vector<std::string> fields = SplitLines(lines[k], '\t');
    if (fields.size() != 4 || (fields[0] != "0" && fields[0] != "1") || fields[1].empty() ||
        !IsTemporaryName(fields[2]) ||
        (!fields[3].empty() && !IsTemporaryName(fields[3])))
      return false;
    TFileTransaction::TStaged s;
    s.Existed = fields[0] == "1";
    s.Target = fields[1].find_first_of(Separators) == std::string::npos ? InFolder(journalFolder, fields[1]) : fields[1];
    s.Temporary = InFolder(FolderOf(s.Target), fields[2]);
    if (!fields[3].empty()) s.Backup = InFolder(FolderOf(s.Target), fields[3]);
    staged.push_back(std::move(s));
  }
  return !staged.empty();
}

// The journal's own text, or nothing when it is too large or unreadable to be ours.
bool ReadJournal(TFileSystem& fs, const std::string& path, std::string& text) {
  auto file = fs.OpenExisting(path);
  if (file->Size() > MaxJournalSize) return false;
  text = ReadWholeFile(fs, path);
  return true;
}

// Whether a journal's target and a target as named now are one place: the
// same file, or (while it does not exist) the same name in the same folder.
bool SamePlace(TFileSystem& fs, const std::string& recorded, const std::string& now) {
  if (recorded == now || fs.SameFile(recorded, now)) return true;
  const std::string a = FolderOf(recorded), b = FolderOf(now);
  return NameOf(recorded) == NameOf(now) && (a == b || fs.SameFile(a, b));
}

// Brings the targets of a journal to one state: while any temporary still
// waits for its rename, the save did not finish, and the targets already
// replaced get their old contents back; otherwise every rename happened and
// the save stands. Only then are the temporaries, the second names and at
// last the journal removed, so a kill at any step here leaves a journal that
// leads to the same end. Raises the first failure.
void Settle(TFileSystem& fs, const std::vector<TFileTransaction::TStaged>& staged, const std::string& journal) {
  const bool unfinished = std::any_of(staged.begin(), staged.end(),
                                      [&](const TFileTransaction::TStaged& s) { return fs.Exists(s.Temporary); });
  if (unfinished) {
    for (auto s = staged.rbegin(); s != staged.rend(); ++s) {
      if (fs.Exists(s->Temporary)) continue;  // never replaced
      if (!s->Backup.empty() && fs.Exists(s->Backup))
        fs.Rename(s->Backup, s->Target);
      else if (!s->Existed)
        fs.Remove(s->Target);
      // Otherwise it has its old contents back already.
    }
    for (const auto& s : staged) fs.Remove(s.Temporary);
  }
  for (const auto& s : staged)
    if (!s.Backup.empty()) fs.Remove(s.Backup);
  fs.Remove(journal);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  // Cut at the last separator: std::filesystem would read the Windows-1252
  // name as another encoding on Windows and spoil every non-ASCII letter.
  const std::size_t cut = path.find_last_of(Separators);
  if (cut == std::string::npos) return std::string();
  std::string folder = path.substr(0, cut);
  if (folder.empty() || folder.back() == ':') folder += path[cut];  // a root
  return folder;
}

std::string TemporaryPath(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  std::string part;
  for (std::uint64_t r = random(), k = 0; k < 16; ++k, r >>= 4) part += digits[r & 15];
  return InFolder(folder, TemporaryPrefix + std::to_string(ThisProcess()) + "-" + part + TemporarySuffix);
}

std::string JournalPath(const std::string& firstTarget) {
  return InFolder(FolderOf(firstTarget), TemporaryPrefix + NameOf(firstTarget) + JournalSuffix);
}

void RemoveStaleTemporaries(TFileSystem& fs, const std::string& folder) {
  const std::vector<std::string> names = fs.List(folder);
  // What an unfinished save still needs to be finished stays.
  std::set<std::string> needed;
  for (const std::string& name : names) {
    if (!IsJournalName(name)) continue;
    std::string text;
    std::vector<TFileTransaction::TStaged> staged;
    try {
      if (!ReadJournal(fs, InFolder(folder, name), text)) continue;
    } catch (const EFileError&) {
      return;  // an unreadable journal may need any of them
    }
    if (!ParseJournal(text, folder, staged)) continue;
    for (const auto& s : staged) {
      needed.insert(NameOf(s.Temporary));
      if (!s.Backup.empty()) needed.insert(NameOf(s.Backup));
    }
  }
  for (const std::string& name : names) {
    const unsigned long owner = ProcessOfTemporary(name);
    if (owner == 0 || needed.count(name) || (owner != ThisProcess() && ProcessRuns(owner))) continue;
    try {
      fs.Remove(InFolder(folder, name));
    } catch (const EFileError&) {
      // Not ours to remove after all, or not now; it harms no save.
    }
  }
}

void FinishInterruptedSave(TFileSystem& fs, const std::vector<std::string>& targets) {
  if (targets.empty()) return;
  const std::string journal = JournalPath(targets.front());
  if (!fs.Exists(journal)) return;
  std::string text;
  std::vector<TFileTransaction::TStaged> staged;
  if (!ReadJournal(fs, journal, text) || !ParseJournal(text, FolderOf(journal), staged)) {
    fs.Remove(journal);  // ours are written whole: this one never was
    return;
  }
  // The journal lies beside the first target, so it is theirs however the
  // folder is named now; each entry must still name the file it is asked
  // about. A journal that names other files is left alone, unsettled: it
  // changes nothing here, and removing it could lose what it keeps.
  if (staged.size() != targets.size()) return;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const std::string target = fs.LinkTarget(targets[k]);
    if (!SamePlace(fs, staged[k].Target, target)) return;
    // The files are reached the way the caller reaches them.
    const std::string folder = FolderOf(target);
    staged[k].Temporary = InFolder(folder, NameOf(staged[k].Temporary));
    if (!staged[k].Backup.empty()) staged[k].Backup = InFolder(folder, NameOf(staged[k].Backup));
    staged[k].Target = target;
  }
  Settle(fs, staged, journal);
}

TFileTransaction::~TFileTransaction() {
  if (!committed_) RollBack();
}

void TFileTransaction::Add(const std::string& target,
                           const std::function<std::string(const std::string& folder)>& write) {
  TStaged file;
  file.Target = fs_.LinkTarget(target);
  // Only over a regular file that may be written: a device or a read-only
  // file is refused as opening it would be, not replaced.
  file.Existed = fs_.Exists(file.Target);
  if (file.Existed) fs_.OpenExisting(file.Target)->Close();
  if (file.Target.find_first_of("\t\n") != std::string::npos) ThrowFileError(TErrorKind::PathNotFound, target);
  if (staged_.empty()) journal_ = JournalPath(target);
  file.Temporary = write(FolderOf(file.Target));
  staged_.push_back(std::move(file));
}

void TFileTransaction::Stage(const std::string& target, const TContents& contents) {
  Add(target, [&](const std::string& folder) {
    return WriteTemporary(fs_, folder, fs_.LinkTarget(target), contents);
  });
}

void TFileTransaction::StageWrittenBy(const std::string& target,
                                      const std::function<void(const std::string& path)>& write) {
  Add(target, [&](const std::string& folder) {
    return NewTemporary(fs_, folder, fs_.LinkTarget(target), [&](std::unique_ptr<TFile>& file, const std::string& path) {
      file->Close();
      write(path);
      file = fs_.OpenExisting(path);  // to be flushed as every temporary is
    });
  });
}

void TFileTransaction::Commit() {
  if (beforeReplace_) beforeReplace_();
  if (staged_.size() > 1) {
    KeepOldContents();
    WriteJournal();
  }
  ReplaceTargets();
  committed_ = true;
  TidyUp();
}

void TFileTransaction::KeepOldContents() {
  // Until the last rename, keep each old file under a second name so that
  // a failure, or the next load after a kill, can put it back. A link
  // costs no copy; file systems without links get a copy. The last file
  // needs none: once it is replaced, the save stands.
  for (std::size_t k = 0; k + 1 < staged_.size(); ++k) {
    TStaged& file = staged_[k];
    if (!file.Existed) continue;
    const std::string folder = FolderOf(file.Target);
    const std::string link = TemporaryPath(folder);
    if (fs_.Link(file.Target, link))
      file.Backup = link;
    else
      file.Backup = WriteTemporary(fs_, folder, file.Target,
                                   [&](const TPut& put) { put(ReadWholeFile(fs_, file.Target)); });
  }
}

void TFileTransaction::WriteJournal() {
  const std::string written =
      WriteTemporary(fs_, FolderOf(journal_), "", [&](const TPut& put) { put(JournalText(staged_, FolderOf(journal_))); });
  try {
    fs_.Rename(written, journal_);
  } catch (...) {
    try {
      fs_.Remove(written);
    } catch (...) {
    }
    throw;
  }
  journalWritten_ = true;
  // The journal and the second names must be on the disk before any
  // target changes, or a crash could keep the renames and lose them.
  std::vector<std::string> folders{FolderOf(journal_)};
  for (const TStaged& file : staged_)
    if (std::find(folders.begin(), folders.end(), FolderOf(file.Target)) == folders.end())
      folders.push_back(FolderOf(file.Target));
  for (const std::string& folder : folders) fs_.SyncFolder(folder);
}

void TFileTransaction::ReplaceTargets() {
  for (const TStaged& file : staged_) fs_.Rename(file.Temporary, file.Target);
}

void TFileTransaction::TidyUp() {
  // Every target is new now, and that holds whatever follows: with no
  // temporary left waiting, a journal found later only leads to removing
  // the second names and itself. So no failure from here on is raised.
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
  if (journalWritten_) {
    try {
      fs_.Remove(journal_);
    } catch (const EFileError&) {
      // The next load or save of these files removes it.
    }
  }
  // The flush only makes the renames durable sooner, and the system does
  // that on its own shortly after.
  for (const std::string& folder : folders) {
    try {
      fs_.SyncFolder(folder);
    } catch (const EFileError&) {
    }
  }
}

void TFileTransaction::RollBack() noexcept {
  if (journalWritten_) {
    try {
      Settle(fs_, staged_, journal_);
    } catch (...) {
      // The journal stays; the next load or save of these files finishes the
      // undoing. The first error is the one reported.
    }
    return;
  }
  // Nothing was replaced yet.
  for (const TStaged& file : staged_) {
    for (const std::string* path : {&file.Temporary, &file.Backup}) {
      try {
        if (!path->empty() && fs_.Exists(*path)) fs_.Remove(*path);
      } catch (...) {
      }
    }
  }
}

}  // namespace vorlix
