#pragma once
// Saving a language into the game's language file and wide language file.

#include "text/fileio.h"
#include "text/table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Receives a file's contents a piece at a time.
using TPut = std::function<void(std::string_view piece)>;
// Hands a file's contents to `put`, a piece at a time.
using TContents = std::function<void(const TPut& put)>;
// Runs once every file is staged, just before the first is replaced; what
// it raises ends the save with nothing replaced. Saves check there that no
// one else has changed the files meanwhile.
using TBeforeReplacing = std::function<void()>;

// The language file for the table, in file order: the offset table, then
// each text zero-terminated; `wide` widens every byte to a 16-bit unit.
// Handed to `put` in pieces of about 64 KiB. Sets each slot's Offset to its
// string's position.
void WriteLanguageFile(TTextTable& table, bool wide, const TPut& put);
// The same bytes at once.
std::string BuildLanguageFile(TTextTable& table, bool wide);

// Files replaced together or not at all. Each staged file is written to a
// temporary beside its target and flushed; Commit renames them over their
// targets in order. Until Commit has returned, the destructor undoes
// everything: targets already replaced get their old contents back and
// every temporary is removed. A target that is a symbolic link has the file
// it names replaced, so the link stays.
class TFileTransaction {
public:
  explicit TFileTransaction(TFileSystem& fs) : fs_(fs) {}
  TFileTransaction(const TFileTransaction&) = delete;
  TFileTransaction& operator=(const TFileTransaction&) = delete;
  ~TFileTransaction();

  // Writes `contents` to a new temporary for `target`, with its permissions,
  // and flushes it to the disk. Removes temporaries left beside it by runs of
  // this program that ended without cleaning up.
  void Stage(const std::string& target, const TContents& contents);
  // Replaces every target by its temporary. Raises the first error (and the
  // destructor undoes what was done). Once the last rename has happened the
  // files count as saved: a failure to flush their folders is not raised.
  // `before`, when given, runs before the first rename.
  void Commit(const TBeforeReplacing& before = {});

private:
  struct TStaged {
    std::string Target;     // the file replaced, links followed
    std::string Temporary;  // the new contents
    std::string Backup;     // the old contents under a second name, while needed
    bool Existed = false;   // the target was there before
    bool Replaced = false;
  };
  void RollBack() noexcept;

  TFileSystem& fs_;
  std::vector<TStaged> staged_;
  bool committed_ = false;
};

// A name for a new temporary in `folder`, never taken for a language
// ("text.*"), holding this process's id and a random part.
std::string TemporaryPath(const std::string& folder);

// Removes the temporaries of this program in `folder` whose process has
// ended or is this one (none of ours is in use between two saves).
void RemoveStaleTemporaries(TFileSystem& fs, const std::string& folder);

// Writes "text.CODE" and then "unicodeText.CODE" at the given paths as one
// transaction: on any failure both files stay as they were and the first
// error is raised.
void SaveLanguageFiles(TTextTable& table, const std::string& textsPath, const std::string& widePath,
                       TFileSystem& fs = SystemFiles(), const TBeforeReplacing& before = {});

// The language `code` of the game in installDir.
void SaveLanguage(TTextTable& table, const std::string& installDir, const std::string& code,
                  TFileSystem& fs = SystemFiles(), const TBeforeReplacing& before = {});

// The program's table and installation folder.
void SaveLanguage(const std::string& code, const TBeforeReplacing& before = {});

}  // namespace vorlix
