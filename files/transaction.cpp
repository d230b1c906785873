#include "files/transaction.h"

#include "files/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <set>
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

const char* const TemporaryPrefix = "~vorlix-";
const char* const TemporarySuffix = ".tmp";
const char* const JournalSuffix = ".journal";
const char* const JournalHeader = "vorlix-journal 2";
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

std::uint64_t HashOfFile(TFileSystem& fs, const std::string& path) {
  auto file = fs.OpenExisting(path);
  TContentHash hash;
  std::string piece(1 << 16, '\0');
  while (const std::size_t got = file->Read(piece.data(), piece.size())) hash.Add(std::string_view(piece.data(), got));
  file->Close();
  return hash.Done();
}

#ifndef _WIN32
bool IsOurUser(std::uint32_t owner) { return owner == static_cast<std::uint32_t>(::geteuid()); }
#endif

// The file `named` leads to, resolved once for writing. A link is followed
// only when it is ours or belongs to the owner of what it names (for a file
// still to be made, the owner of its folder): a link that another user
// planted in a folder we may write would let our rights reach anything.
std::string ResolveForWriting(TFileSystem& fs, const std::string& named) {
  const std::string target = fs.LinkTarget(named);
  if (target == named) return target;
#ifndef _WIN32
  const TFileIdentity link = fs.Inspect(named);
  if (link.Known && link.Link && !IsOurUser(link.Owner)) {
    TFileIdentity file = fs.Inspect(target);
    if (!file.Exists) file = fs.Inspect(FolderOf(target));
    if (!file.Known || file.Owner != link.Owner) ThrowFileError(TErrorKind::ForeignLink, named);
  }
#endif
  return target;
}

// Creates a new temporary in `folder`, with the owner and permissions of
// `like`, fills it through `fill` and flushes it to the disk; records its
// path and identity in `file`. `fill` gets the open file, and may replace it
// (a library that writes by name closes it first and hands back the file
// reopened). Names are random, and a name that is taken is never opened.
std::string NewTemporary(TFileSystem& fs, const std::string& folder, const TFileIdentity* like,
                         TFileTransaction::TStaged* record,
                         const std::function<void(std::unique_ptr<TFile>& file, const std::string& path)>& fill) {
  std::string path = TemporaryPath(folder);
  for (int tries = 0; tries < 8 && fs.Exists(path); ++tries) path = TemporaryPath(folder);
  auto file = fs.CreateNew(path, like);
  try {
    fill(file, path);
    file->Sync();
    if (record) record->New = file->Identity();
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

std::string WriteTemporary(TFileSystem& fs, const std::string& folder, const TFileIdentity* like,
                           TFileTransaction::TStaged* record, const TContents& contents) {
  TContentHash hash;
  const std::string path = NewTemporary(fs, folder, like, record, [&](std::unique_ptr<TFile>& file, const std::string&) {
    contents([&](std::string_view piece) {
      hash.Add(piece);
      file->Write(piece.data(), piece.size());
    });
  });
  if (record) {
    record->Hash = hash.Done();
    record->Hashed = true;
  }
  return path;
}

// An identity as the journal records it: volume, number and size, and for a
// temporary the hash of its bytes, in hexadecimal; "-" from a layer that
// knows no identities.
std::string RecordText(const TFileIdentity& id, const std::uint64_t* hash) {
  if (!id.Known) return "-";
  char text[96];
  std::snprintf(text, sizeof text, "%llx:%llx:%llx", static_cast<unsigned long long>(id.Volume),
                static_cast<unsigned long long>(id.Number), static_cast<unsigned long long>(id.Size));
  std::string record = text;
  if (hash) {
    std::snprintf(text, sizeof text, ":%llx", static_cast<unsigned long long>(*hash));
    record += text;
  }
  return record;
}

bool ParseHex(const std::string& text, std::uint64_t& value) {
  if (text.empty() || text.size() > 16) return false;
  value = 0;
  for (const char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t cut; (cut = text.find(at, from)) != std::string::npos; from = cut + 1)
    parts.push_back(text.substr(from, cut - from));
  parts.push_back(text.substr(from));
  return parts;
}

bool ParseRecord(const std::string& text, bool withHash, TFileIdentity& id, std::uint64_t* hash, bool* hashed) {
  id = {};
  if (text == "-") {
    id.Exists = true;
    return true;
  }
  const std::vector<std::string> parts = SplitLines(text, ':');
  if (parts.size() != (withHash ? 4u : 3u)) return false;
  std::uint64_t size = 0;
  if (!ParseHex(parts[0], id.Volume) || !ParseHex(parts[1], id.Number) || !ParseHex(parts[2], size)) return false;
  if (size > static_cast<std::uint64_t>(INT64_MAX)) return false;
  id.Size = static_cast<std::int64_t>(size);
  if (withHash) {
    if (!ParseHex(parts[3], *hash)) return false;
    *hashed = true;
  }
  id.Exists = id.Known = true;
  return true;
}

// The journal: a header, one line per target ("EXISTED TAB NAME TAB
// TEMPORARY TAB ITS IDENTITY TAB BACKUP TAB ITS IDENTITY") and an end mark.
// Every target lies in the journal's folder and is recorded by its name
// there, so that the journal holds whatever path later leads to that folder
// (relative or absolute, through a linked folder); a target that is a link
// keeps the link's name, and its temporary and second name are names in the
// folder the link leads to when the journal is settled. It is written whole
// through a temporary, so a journal without its end mark was never ours.
std::string JournalText(const std::vector<TFileTransaction::TStaged>& staged) {
  std::string text = std::string(JournalHeader) + "\n";
  for (const auto& s : staged)
    text += std::string(s.Existed ? "1" : "0") + "\t" + NameOf(s.Named) + "\t" + NameOf(s.Temporary) + "\t" +
            RecordText(s.New, &s.Hash) + "\t" + NameOf(s.Backup) + "\t" +
            (s.Backup.empty() ? std::string() : RecordText(s.Kept, nullptr)) + "\n";
  return text + JournalEnd + "\n";
}

bool IsTemporaryName(const std::string& name) {
  return ProcessOfTemporary(name) != 0 && name.find_first_of(Separators) == std::string::npos;
}

// A name of a file in the journal's own folder: no path, nothing that leads
// elsewhere.
bool IsBareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(Separators) == std::string::npos &&
         name.find('\0') == std::string::npos && name.find(':') == std::string::npos;
}

// The entries of a journal's text: Named holds the target's name, Temporary
// and Backup the names of the files beside the file it leads to. False when
// it is not a whole journal of this version.
bool ParseJournal(const std::string& text, std::vector<TFileTransaction::TStaged>& staged) {
  std::vector<std::string> lines = SplitLines(text, '\n');
  if (lines.size() < 3 || lines[0] != JournalHeader || !lines.back().empty() || lines[lines.size() - 2] != JournalEnd)
    return false;
  for (std::size_t k = 1; k + 2 < lines.size(); ++k) {
    const std::vector<std::string> fields = SplitLines(lines[k], '\t');
    if (fields.size() != 6 || (fields[0] != "0" && fields[0] != "1") || !IsTemporaryName(fields[2]) ||
        (!fields[4].empty() && !IsTemporaryName(fields[4])) || fields[4].empty() != fields[5].empty())
      return false;
    TFileTransaction::TStaged s;
    s.Existed = fields[0] == "1";
    s.Named = fields[1];
    s.Temporary = fields[2];
    s.Backup = fields[4];
    if (!ParseRecord(fields[3], true, s.New, &s.Hash, &s.Hashed)) return false;
    if (!s.Backup.empty() && !ParseRecord(fields[5], false, s.Kept, nullptr, nullptr)) return false;
    staged.push_back(std::move(s));
  }
  return !staged.empty();
}

// The names of the temporaries and second names a journal's text holds,
// of this version or an earlier one, for the cleaning of stale temporaries.
std::vector<std::string> NamesInJournal(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& line : SplitLines(text, '\n'))
    for (const std::string& field : SplitLines(line, '\t'))
      if (IsTemporaryName(field)) names.push_back(field);
  return names;
}

// The journal's own text, when it is a regular file of the size ours have,
// written by our own user. Otherwise the doubt it raises.
std::optional<TJournalDoubt> ReadJournal(TFileSystem& fs, const std::string& path, std::string& text) {
  const TFileIdentity seen = fs.Inspect(path);
  if (!seen.Regular) return TJournalDoubt::NotAFile;
#ifndef _WIN32
  if (seen.Known && !IsOurUser(seen.Owner)) return TJournalDoubt::OtherOwner;
#endif
  if (seen.Size > MaxJournalSize) return TJournalDoubt::NotOurs;
  try {
    TFileIdentity opened;
    text = ReadWholeFile(fs, path, MaxJournalSize, &opened);
    // The file read is the one looked at, not something swapped in since.
    if (!SameFile(opened, seen)) return TJournalDoubt::NotAFile;
  } catch (const EFileError& e) {
    if (e.Kind() == TErrorKind::FileTooLarge) return TJournalDoubt::NotOurs;
    if (e.Kind() == TErrorKind::NotRegularFile) return TJournalDoubt::NotAFile;
    return TJournalDoubt::Unreadable;
  }
  return std::nullopt;
}

// Whether a file as it is now is the one a journal recorded.
bool Matches(const TFileIdentity& now, const TFileIdentity& recorded) {
  if (!now.Exists || !now.Regular) return false;
  // A record without an identity comes from a layer without them, never
  // from a save on a file system that has them.
  if (!now.Known) return true;
  if (!recorded.Known) return false;
  return now.Volume == recorded.Volume && now.Number == recorded.Number && now.Size == recorded.Size;
}

// A replaced target is the temporary its save renamed there: the same file,
// and the same bytes.
bool IsTheSavedFile(TFileSystem& fs, const TFileTransaction::TStaged& s, const TFileIdentity& now) {
  if (!Matches(now, s.New)) return false;
  if (!s.Hashed || !now.Known) return true;
  try {
    return HashOfFile(fs, s.Target) == s.Hash;
  } catch (const EFileError&) {
    return false;
  }
}

// Brings the targets of a journal to one state: while any temporary still
// waits for its rename, the save did not finish, and the targets already
// replaced get their old contents back; otherwise every rename happened and
// the save stands. Every file it would act on is checked first to be the
// one the journal recorded; when one is not, nothing at all is done and the
// doubt is returned. Then the temporaries, the second names and at last the
// journal are removed, so a kill at any step here leaves a journal that
// leads to the same end. Raises the first failure.
std::optional<TJournalDoubt> Settle(TFileSystem& fs, const std::vector<TFileTransaction::TStaged>& staged,
                                    const std::string& journal) {
  enum class TStep { None, PutBack, Remove };
  std::vector<bool> waiting(staged.size());
  std::vector<TStep> steps(staged.size(), TStep::None);
  bool unfinished = false;
  for (std::size_t k = 0; k < staged.size(); ++k) {
    const TFileIdentity temporary = fs.Inspect(staged[k].Temporary);
    if (temporary.Exists && !Matches(temporary, staged[k].New)) return TJournalDoubt::FilesChanged;
    waiting[k] = temporary.Exists;
    unfinished = unfinished || temporary.Exists;
  }
  for (std::size_t k = 0; k < staged.size(); ++k) {
    const auto& s = staged[k];
    const TFileIdentity kept = s.Backup.empty() ? TFileIdentity{} : fs.Inspect(s.Backup);
    if (kept.Exists && !Matches(kept, s.Kept)) return TJournalDoubt::FilesChanged;
    if (!unfinished || waiting[k]) continue;
    const TFileIdentity target = fs.Inspect(s.Target);
    if (IsTheSavedFile(fs, s, target)) {
      if (kept.Exists) steps[k] = TStep::PutBack;
      else if (!s.Existed && s.Backup.empty()) steps[k] = TStep::Remove;
      else return TJournalDoubt::FilesChanged;  // its old contents are gone
    } else {
      // Undone already by a settling that was cut short itself.
      const bool putBack = !s.Backup.empty() && !kept.Exists && Matches(target, s.Kept);
      const bool removed = !s.Existed && s.Backup.empty() && !target.Exists;
      if (!putBack && !removed) return TJournalDoubt::FilesChanged;
    }
  }
  if (unfinished) {
    for (std::size_t k = staged.size(); k-- > 0;) {
      if (steps[k] == TStep::PutBack) fs.Rename(staged[k].Backup, staged[k].Target);
      if (steps[k] == TStep::Remove) fs.Remove(staged[k].Target);
    }
    for (std::size_t k = 0; k < staged.size(); ++k)
      if (waiting[k]) fs.Remove(staged[k].Temporary);
  }
  for (std::size_t k = 0; k < staged.size(); ++k)
    if (!staged[k].Backup.empty() && steps[k] != TStep::PutBack) fs.Remove(staged[k].Backup);
  fs.Remove(journal);
  return std::nullopt;
}

}  // namespace

std::string NameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(Separators);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderOf(const std::string& path) {
  // Cut at the last separator: std::filesystem would read the name (in the
  // code page of names) as another encoding on Windows and spoil every
  // non-ASCII letter.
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
  // What an unfinished save still needs to be finished stays, also what a
  // journal left alone names: removing it could lose what it keeps.
  std::set<std::string> needed;
  for (const std::string& name : names) {
    if (!IsJournalName(name)) continue;
    std::string text;
    const auto doubt = ReadJournal(fs, InFolder(folder, name), text);
    if (doubt == TJournalDoubt::Unreadable || doubt == TJournalDoubt::OtherOwner) return;  // it may need any of them
    if (doubt) continue;
    for (const std::string& kept : NamesInJournal(text)) needed.insert(kept);
  }
  for (const std::string& name : names) {
    const unsigned long owner = ProcessOfTemporary(name);
    if (owner == 0 || needed.count(name) || (owner != ThisProcess() && ProcessRuns(owner))) continue;
    const std::string path = InFolder(folder, name);
    // Only a file: a folder or a link of that name is not one of ours.
    if (!fs.Inspect(path).Regular) continue;
    try {
      fs.Remove(path);
    } catch (const EFileError&) {
      // Not ours to remove after all, or not now; it harms no save.
    }
  }
}

TSettled FinishInterruptedSave(TFileSystem& fs, const std::vector<std::string>& targets) {
  TSettled result;
  if (targets.empty()) return result;
  result.Journal = JournalPath(targets.front());
  if (!fs.Inspect(result.Journal).Exists) return result;
  const auto leave = [&](TJournalDoubt doubt) {
    result.Outcome = TSettled::TOutcome::LeftAlone;
    result.Doubt = doubt;
    return result;
  };
  std::string text;
  if (const auto doubt = ReadJournal(fs, result.Journal, text)) return leave(*doubt);
  std::vector<TFileTransaction::TStaged> staged;
  if (!ParseJournal(text, staged)) return leave(TJournalDoubt::NotOurs);
  // It must name exactly these files, each by its name in the journal's
  // folder, where the targets lie.
  const std::string folder = FolderOf(result.Journal);
  if (staged.size() != targets.size()) return leave(TJournalDoubt::OtherFiles);
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const bool here = FolderOf(targets[k]) == folder || fs.SameFile(FolderOf(targets[k]), folder);
    if (!IsBareName(staged[k].Named) || staged[k].Named != NameOf(targets[k]) || !here)
      return leave(TJournalDoubt::OtherFiles);
  }
  // The files are reached the way a save reaches them: links resolved now.
  for (std::size_t k = 0; k < targets.size(); ++k) {
    TFileTransaction::TStaged& s = staged[k];
    try {
      s.Target = ResolveForWriting(fs, targets[k]);
    } catch (const EFileError& e) {
      if (e.Kind() != TErrorKind::ForeignLink) throw;
      return leave(TJournalDoubt::ForeignLink);
    }
    s.Named = targets[k];
    const std::string beside = FolderOf(s.Target);
    s.Temporary = InFolder(beside, s.Temporary);
    if (!s.Backup.empty()) s.Backup = InFolder(beside, s.Backup);
  }
  if (const auto doubt = Settle(fs, staged, result.Journal)) return leave(*doubt);
  result.Outcome = TSettled::TOutcome::Settled;
  return result;
}

TFileTransaction::~TFileTransaction() {
  if (!committed_) RollBack();
}

void TFileTransaction::Add(
    const std::string& target, const TFileIdentity* expected,
    const std::function<std::string(const std::string& folder, const TFileIdentity* like, TStaged& file)>& write) {
  TStaged file;
  file.Named = target;
  // Resolved once: every later step uses this answer, and checks that it
  // still names the file found now.
  file.Target = ResolveForWriting(fs_, target);
  if (file.Target.find_first_of("\t\n") != std::string::npos) ThrowFileError(TErrorKind::PathNotFound, target);
  const TFileIdentity seen = fs_.Inspect(file.Target);
  file.Existed = seen.Exists;
  if (file.Existed) {
    // Only over a regular file that may be written: a device or a read-only
    // file is refused as opening it would be, not replaced. Owner and
    // permissions are taken from the file opened, not from its path again.
    auto old = fs_.OpenExisting(file.Target);
    file.Old = old->Identity();
    old->Close();
    if (seen.Link || !SameFile(seen, file.Old)) ThrowFileError(TErrorKind::Replaced, target);
  } else if (file.Target != target) {
    // A link to nothing: the file it names would be made by this save.
    ThrowFileError(TErrorKind::LinkToNothing, target);
  }
  if (expected && (expected->Exists != file.Existed || (file.Existed && !SameFile(*expected, file.Old))))
    ThrowFileError(TErrorKind::Replaced, target);
  if (staged_.empty()) journal_ = JournalPath(target);
  file.Temporary = write(FolderOf(file.Target), file.Existed ? &file.Old : nullptr, file);
  staged_.push_back(std::move(file));
}

void TFileTransaction::Stage(const std::string& target, const TContents& contents, const TFileIdentity* expected) {
  Add(target, expected, [&](const std::string& folder, const TFileIdentity* like, TStaged& file) {
    return WriteTemporary(fs_, folder, like, &file, contents);
  });
}

void TFileTransaction::StageWrittenBy(const std::string& target,
                                      const std::function<void(const std::string& path)>& write) {
  Add(target, nullptr, [&](const std::string& folder, const TFileIdentity* like, TStaged& file) {
    return NewTemporary(fs_, folder, like, &file, [&](std::unique_ptr<TFile>& opened, const std::string& path) {
      opened->Close();
      write(path);
      opened = fs_.OpenExisting(path);  // to be flushed as every temporary is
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
    if (fs_.Link(file.Target, link)) {
      file.Backup = link;
      file.Kept = fs_.Inspect(link);
    } else {
      // Copied from the file staged over, opened once more and checked.
      auto old = fs_.OpenExisting(file.Target);
      if (!SameFile(old->Identity(), file.Old)) ThrowFileError(TErrorKind::Replaced, file.Named);
      TStaged copy;
      file.Backup = WriteTemporary(fs_, folder, &file.Old, &copy, [&](const TPut& put) {
        std::string piece(1 << 20, '\0');
        while (const std::size_t got = old->Read(piece.data(), piece.size())) put(std::string_view(piece.data(), got));
      });
      old->Close();
      file.Kept = copy.New;
    }
    // A second name must be the file staged over, not one swapped in meanwhile.
    if (file.Backup == link && !SameFile(file.Kept, file.Old)) ThrowFileError(TErrorKind::Replaced, file.Named);
  }
}

void TFileTransaction::WriteJournal() {
  // Every target lies in the journal's folder and is recorded by its name.
  const std::string folder = FolderOf(journal_);
  for (TStaged& file : staged_) {
    if (FolderOf(file.Named) != folder) throw std::logic_error("file transaction: targets in more than one folder");
    if (!file.Hashed) {
      file.Hash = HashOfFile(fs_, file.Temporary);
      file.Hashed = true;
    }
  }
  const std::string written =
      WriteTemporary(fs_, folder, nullptr, nullptr, [&](const TPut& put) { put(JournalText(staged_)); });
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
  std::vector<std::string> folders{folder};
  for (const TStaged& file : staged_)
    if (std::find(folders.begin(), folders.end(), FolderOf(file.Target)) == folders.end())
      folders.push_back(FolderOf(file.Target));
  for (const std::string& f : folders) fs_.SyncFolder(f);
}

void TFileTransaction::ReplaceTargets() {
  for (const TStaged& file : staged_) {
    // The target must still be the file staged over (or still be missing):
    // a link swapped in since is never followed, and another file in its
    // place is another program's work.
    const TFileIdentity now = fs_.Inspect(file.Target);
    if (file.Existed ? (now.Link || !SameFile(now, file.Old)) : now.Exists)
      ThrowFileError(TErrorKind::Replaced, file.Named);
    fs_.Rename(file.Temporary, file.Target);
  }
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
