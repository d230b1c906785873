#pragma once
// Saving files so that a failure, or a kill at any moment, never leaves a
// file half-written, and two files that belong together (a language's
// 8-bit and wide file) are replaced together or not at all.

#include "files/errors.h"
#include "files/fileio.h"

#include <cstdint>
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
// it names replaced, so the link stays; the link is resolved once, when the
// file is staged, and followed only when it is ours or belongs to the owner
// of what it names (a folder others may write can hold links to anything).
// Right before each rename the target must still be the file staged over.
//
// With more than one file, every target lies in one folder, and Commit
// first leaves a journal there (JournalPath) naming each target by its name
// in that folder, its temporary and the second name of its old contents,
// each with the identity it had. A kill between two renames leaves that
// journal; the next FinishInterruptedSave of the same targets puts the old
// files back (or, when every rename had happened, only tidies up) before
// anything else.
class TFileTransaction {
public:
  explicit TFileTransaction(TFileSystem& fs) : fs_(fs) {}
  TFileTransaction(const TFileTransaction&) = delete;
  TFileTransaction& operator=(const TFileTransaction&) = delete;
  ~TFileTransaction();

  // Writes `contents` to a new temporary for `target`, with its owner and
  // permissions, and flushes it to the disk. A target that exists must be a
  // regular file; with `expected` (the file as the caller read it) it must
  // be that very file, or Replaced is raised.
  void Stage(const std::string& target, const TContents& contents, const TFileIdentity* expected = nullptr);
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
    std::string Named;      // the target as the caller named it
    std::string Target;     // the file replaced, links followed
    std::string Temporary;  // the new contents
    std::string Backup;     // the old contents under a second name, while needed
    bool Existed = false;   // the target was there before
    TFileIdentity Old;      // the target when it was staged
    TFileIdentity New;      // the temporary
    TFileIdentity Kept;     // the second name
    std::uint64_t Hash = 0;  // of the temporary's bytes
    bool Hashed = false;
  };

private:
  void Add(const std::string& target, const TFileIdentity* expected,
           const std::function<std::string(const std::string& folder, const TFileIdentity* like, TStaged& file)>& write);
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

// What FinishInterruptedSave found.
struct TSettled {
  enum class TOutcome {
    Nothing,    // no journal
    Settled,    // a save cut short was finished or undone
    LeftAlone,  // a journal lies there that this program does not apply
  };
  TOutcome Outcome = TOutcome::Nothing;
  std::string Journal;  // its path
  TJournalDoubt Doubt = TJournalDoubt::NotOurs;
  bool LeftAlone() const { return Outcome == TOutcome::LeftAlone; }
};

// Finishes a transaction of these targets (all in one folder) that a kill
// cut short, from its journal: when a target still waits for its
// temporary, the targets already replaced get their old contents back; when
// none waits, the save was complete. Then the temporaries, the second names
// and the journal are removed. Nothing happens without a journal.
//
// A journal is trusted only as far as it can be checked, since a folder
// others may write can hold one made up to remove or overwrite any file: it
// must be a regular file of our own user, whole, of this version, name
// exactly these targets by their names in its folder, and every file it
// would act on must be the one its save made (its identity and, for a
// replaced target, the hash of its bytes). A language reached through a link
// is reached as a save does, the link resolved now. Anything else is left
// alone, untouched, and said in the result. Raises when a step fails (the
// journal stays for the next try).
TSettled FinishInterruptedSave(TFileSystem& fs, const std::vector<std::string>& targets);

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
// The name after the folder part.
std::string NameOf(const std::string& path);

}  // namespace vorlix
