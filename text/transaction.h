#pragma once
// Saving files so that a failure, or a kill at any moment, never leaves a
// file half-written, and two files that belong together (a language's
// 8-bit and wide file) are replaced together or not at all.

#include "text/fileio.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Receives a file's contents a piece at a time.
using TPut = std::function<void(std::string_view piece)>;
// Hands a file's contents to `put`, a piece at a time.
using TContents = std::function<void(const TPut& put)>;

// Files replaced together or not at all. Each staged file is written to a
// temporary beside its target and flushed; Commit renames them over their
// targets in order. Until Commit has returned, the destructor undoes
// everything: targets already replaced get their old contents back and
// every temporary is removed. A target that is a symbolic link has the file
// it names replaced, so the link stays.
//
// With more than one file, Commit first leaves a journal beside the first
// target (JournalPath) naming each target, its temporary and the second name
// of its old contents. A kill between two renames leaves that journal; the
// next FinishInterruptedSave of the same targets puts the old files back
// (or, when every rename had happened, only tidies up) before anything else.
class TFileTransaction {
public:
  explicit TFileTransaction(TFileSystem& fs) : fs_(fs) {}
  TFileTransaction(const TFileTransaction&) = delete;
  TFileTransaction& operator=(const TFileTransaction&) = delete;
  ~TFileTransaction();

  // Writes `contents` to a new temporary for `target`, with its permissions,
  // and flushes it to the disk. A target that exists must be a regular file.
  void Stage(const std::string& target, const TContents& contents);
  // The same for a library that writes a file by its name: `write` is handed
  // the temporary's path (an empty file of ours) and fills it.
  void StageWrittenBy(const std::string& target, const std::function<void(const std::string& path)>& write);

  // Called once every file is staged, right before the first target is
  // replaced; raising there undoes everything (a last look at whether
  // another program changed the targets meanwhile).
  void BeforeReplace(std::function<void()> check) { beforeReplace_ = std::move(check); }

  // Replaces every target by its temporary. Raises the first error (and the
  // destructor undoes what was done). Once the last rename has happened the
  // files count as saved: a failure to tidy up (the journal, the old
  // contents' second names) or to flush the folders is not raised.
  void Commit();

  // One staged file, as the journal records it.
  struct TStaged {
    std::string Target;     // the file replaced, links followed
    std::string Temporary;  // the new contents
    std::string Backup;     // the old contents under a second name, while needed
    bool Existed = false;   // the target was there before
  };

private:
  void Add(const std::string& target, const std::function<std::string(const std::string& folder)>& write);
  void RollBack() noexcept;
  // The steps of Commit, in order. With more than one file: the old
  // contents under second names, then the journal naming them, on the disk.
  void KeepOldContents();
  void WriteJournal();
  // Every target renamed over by its temporary.
  void ReplaceTargets();
  // The second names and the journal removed, the folders flushed; raises
  // nothing, as the save stands already.
  void TidyUp();

  TFileSystem& fs_;
  std::vector<TStaged> staged_;
  std::string journal_;  // where the journal goes, beside the first target as named
  bool journalWritten_ = false;
  bool committed_ = false;
  std::function<void()> beforeReplace_;
};

// The journal of a transaction whose first target is `firstTarget` (as
// named, links not followed): "~vorlix-NAME.journal" in its folder.
std::string JournalPath(const std::string& firstTarget);

// Finishes a transaction of these targets that a kill cut short, from its
// journal: when a target still waits for its temporary, the targets already
// replaced get their old contents back; when none waits, the save was
// complete. Then the temporaries, the second names and the journal are
// removed. Nothing happens without a journal. The journal belongs to its
// folder, not to the spelling of the path that led there: a target named
// another way (relative, absolute, through a linked folder) is still its
// target. Raises when a step fails (the journal stays for the next try). A
// journal that is not whole is removed unread; a whole one that names other
// files than these is left as it is.
void FinishInterruptedSave(TFileSystem& fs, const std::vector<std::string>& targets);

// A name for a new temporary in `folder`, never taken for a language
// ("text.*"), holding this process's id and a random part.
std::string TemporaryPath(const std::string& folder);

// Removes the temporaries of this program in `folder` whose process has
// ended or is this one (none of ours is in use between two saves), except
// those a journal in the folder still needs. Only `folder` itself is
// cleaned: callers pass the game's Text folder, never one a link leads to.
void RemoveStaleTemporaries(TFileSystem& fs, const std::string& folder);

// The folder part of a path ("" for a bare name); a root keeps its separator.
std::string FolderOf(const std::string& path);

}  // namespace vorlix
