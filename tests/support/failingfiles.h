#pragma once
// A file layer that fails at its N-th operation (open, create, each read,
// write, sync and close, rename, remove, link, folder sync), counting from 1.
// With N = 0 it never fails and only counts. StopAtFailure makes it a kill
// at the N-th operation. Every operation is recorded in
// Log, as "write PATH", "rename FROM TO" and so on, in the order they ran.

#include "files/errors.h"
#include "files/fileio.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlix::test {

struct TInjectedFailure {
  TErrorKind Kind;
  const char* German;  // the text the user is shown for it
};

// Every kind of failure a file operation can raise, with the German text the
// program shows for it (an IoError carries the system error number 5).
inline std::vector<TInjectedFailure> InjectedFailures() {
  return {
      {TErrorKind::NotFound, "Datei nicht gefunden"},
      {TErrorKind::PathNotFound, "Ungültiger Dateiname"},
      {TErrorKind::TooManyOpenFiles, "Zu viele geöffnete Dateien"},
      {TErrorKind::AccessDenied, "Dateizugriff verweigert"},
      {TErrorKind::InUse, "Die Datei wird von einem anderen Programm benutzt (etwa Excel oder dem laufenden Spiel); "
                          "schließe es und versuche es noch einmal"},
      {TErrorKind::ReadPastEnd, "Versuch hinter dem Dateiende zu lesen"},
      {TErrorKind::DiskFull, "Zu wenig Speicherplatz"},
      {TErrorKind::IoError, "E/A-Fehler 5"},
  };
}

class TFailingFiles final : public TFileSystem {
public:
  TFailingFiles(TFileSystem& inner, int failAt, TErrorKind kind = TErrorKind::IoError)
      : inner_(inner), failAt_(failAt), kind_(kind) {}
  int Operations() const { return count_; }
  bool Failed() const { return failed_; }

  std::vector<std::string> Log;

  // From the failing operation on, every operation fails: the program stops
  // there as if killed, and nothing it would do to clean up reaches the disk.
  void StopAtFailure() { stop_ = true; }

  // Counts one operation and fails it when its turn has come.
  void Step(const std::string& what, const std::string& path) {
    if (failed_ && stop_) ThrowFileError(kind_, path, 5);
    Log.push_back(what + " " + path);
    if (++count_ == failAt_) {
      failed_ = true;
      ThrowFileError(kind_, path, 5);
    }
  }

  std::unique_ptr<TFile> OpenExisting(const std::string& path) override;
  std::unique_ptr<TFile> CreateNew(const std::string& path, const TFileIdentity* like) override;
  void Rename(const std::string& from, const std::string& to) override {
    Step("rename " + from, to);
    inner_.Rename(from, to);
  }
  void Remove(const std::string& path) override {
    Step("remove", path);
    inner_.Remove(path);
  }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  bool Link(const std::string& existing, const std::string& newPath) override {
    Step("link " + existing, newPath);
    return linkable_ && inner_.Link(existing, newPath);
  }
  // Makes Link answer "cannot", as a file system without links does.
  void SetLinkable(bool linkable) { linkable_ = linkable; }
  void SyncFolder(const std::string& folder) override {
    Step("syncfolder", folder);
    inner_.SyncFolder(folder);
  }
  std::vector<std::string> List(const std::string& folder) override { return inner_.List(folder); }
  std::string LinkTarget(const std::string& path) override { return inner_.LinkTarget(path); }
  TFileIdentity Inspect(const std::string& path) override { return inner_.Inspect(path); }
  bool SameFile(const std::string& a, const std::string& b) override { return inner_.SameFile(a, b); }

private:
  TFileSystem& inner_;
  int failAt_;
  TErrorKind kind_;
  int count_ = 0;
  bool failed_ = false;
  bool linkable_ = true;
  bool stop_ = false;
};

// Saves `texts` as language `code` of the game in `installDir` and kills the
// save at the rename of its second file, as a user's kill would: the language
// file is new, the wide one old, the old language file kept under a second
// name and the journal left. Returns false when the save did not get there.
bool SaveKilledBetweenTheRenames(const std::string& installDir, const std::string& code,
                                 const std::vector<std::string>& texts);

}  // namespace vorlix::test
