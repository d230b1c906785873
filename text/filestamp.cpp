#include "text/filestamp.h"

#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"
#include "install/paths.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "text/writer.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace vorlix {

TFileStamp StampFile(const std::string& nativePath) {
  TFileStamp stamp;
  std::error_code ec;
  const std::filesystem::path path(nativePath);
  if (!std::filesystem::is_regular_file(path, ec)) {
    // Something else in the file's place counts as a change of the file.
    stamp.Exists = std::filesystem::exists(path, ec);
    return stamp;
  }
  stamp.Exists = true;
  try {
    // Read as the loader reads it, a piece at a time: the file is only hashed.
    // Its time is no witness: a touch changes it without changing a byte, and
    // a tool may put it back after writing.
    const auto file = SystemFilesForReading().OpenExisting(nativePath);
    stamp.Identity = file->Identity();
    std::vector<char> piece(1 << 16);
    std::uintmax_t size = 0;
    TContentHash hash;
    while (const std::size_t got = file->Read(piece.data(), piece.size())) {
      hash.Add(std::string_view(piece.data(), got));
      size += got;
    }
    file->Close();
    stamp.Readable = true;
    stamp.Size = size;
    stamp.Hash = hash.Done();
  } catch (const EFileError&) {
    // Unreadable: recorded as such.
  }
  return stamp;
}

bool TFileStamp::operator==(const TFileStamp& other) const {
  const bool sameFile = !Identity.Known || !other.Identity.Known ||
                        (Identity.Volume == other.Identity.Volume && Identity.Number == other.Identity.Number);
  return Exists == other.Exists && Readable == other.Readable && Size == other.Size && Hash == other.Hash && sameFile;
}

TLanguageStamp StampLanguageFiles(const TLanguageFiles& files) {
  TLanguageStamp stamp;
  stamp.Files = files;
  stamp.Text = StampFile(files.Text);
  stamp.Wide = StampFile(files.Wide);
  return stamp;
}

TLanguageStamp StampLanguage(const TLanguageFiles& files) {
  try {
    FinishInterruptedLanguageSave(files);
  } catch (const EFileError&) {
    // The load meets the same failure and reports it.
  }
  return StampLanguageFiles(files);
}

std::vector<std::string> ChangedFiles(const TLanguageStamp& then, const TLanguageStamp& now) {
  const TLanguageFiles& files = then.Files;
  std::vector<std::string> changed;
  if (now.Text != then.Text) changed.push_back(ShownPath(LanguageFilePath(files.InstallDir, files.Code)));
  if (now.Wide != then.Wide) changed.push_back(ShownPath(WideLanguageFilePath(files.InstallDir, files.Code)));
  return changed;
}

std::vector<std::string> ChangedSince(const TLanguageStamp& stamp) {
  return ChangedFiles(stamp, StampLanguageFiles(stamp.Files));
}

std::string ChangedElsewhereText(const TChangedElsewhereFacts& facts) {
  const std::vector<std::string>& files = facts.Files;
  std::string names;
  for (std::size_t i = 0; i < files.size(); ++i)
    names += (i == 0 ? "" : " und ") + NameToUtf8(files[i]);
  const bool one = files.size() == 1;
  return (one ? "Die Datei " : "Die Dateien ") + names + (one ? " wurde" : " wurden") +
         " nach dem Lesen von einem anderen Programm geändert; nichts wurde geschrieben. "
         "Bitte den Befehl erneut ausführen, damit er die neuen Texte liest";
}

void RefuseIfNotStamped(const TLanguageStamp& stamp, const TFileIdentity& read) {
  if (!SameFile(read, stamp.Text.Identity)) ThrowFileError(TErrorKind::Replaced, stamp.Files.Text);
}

void RefuseIfChanged(const TLanguageStamp& stamp) {
  auto changed = ChangedSince(stamp);
  if (!changed.empty()) throw EChangedElsewhere(std::move(changed));
}

}  // namespace vorlix
