#pragma once
// What a language's files were when the program read them, so that a save can
// tell whether another program (a second editor, vorlix-cli import, a patch
// tool) has changed them since, instead of silently writing over its work.
// The contents decide: a file only touched (new time, same bytes) is
// unchanged, and a file rewritten with other bytes is changed even when its
// time was put back.

#include "install/errors.h"
#include "install/languagefiles.h"
#include "files/fileio.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlix {

struct TFileStamp {
  bool Exists = false;
  bool Readable = false;
  std::uintmax_t Size = 0;
  std::uint64_t Hash = 0;  // of the whole file's bytes (TContentHash)
  // The file read: a save replaces exactly this file. Another file in its
  // place, even with the same bytes, counts as a change.
  TFileIdentity Identity;
  bool operator==(const TFileStamp& other) const;
};

// The file as it is now. Never raises: a missing or unreadable file is
// recorded as such, and the loader reports it in its own words.
TFileStamp StampFile(const std::string& nativePath);

// Both files a save replaces: "text." + code and "unicodeText." + code.
struct TLanguageStamp {
  TLanguageFiles Files;
  TFileStamp Text;
  TFileStamp Wide;
};

// The files as they are, settling nothing. Taken before a language is read,
// so that a change made while it is read counts as a change too, and after a
// save of the language that a kill cut short was settled
// (FinishInterruptedLanguageSave), or the settling would count as another
// program's change. Also for comparing, from inside a save of the language.
TLanguageStamp StampLanguageFiles(const TLanguageFiles& files);
// Settles such a save first (a failure is left for the load that follows to
// meet and report), then stamps the files.
TLanguageStamp StampLanguage(const TLanguageFiles& files);

// The files whose stamp in `now` differs from `then`, named as messages show
// them (ShownPath of InstallDir\Text\text.ENG); empty when both are alike.
std::vector<std::string> ChangedFiles(const TLanguageStamp& then, const TLanguageStamp& now);
// The same against the files as they are now.
std::vector<std::string> ChangedSince(const TLanguageStamp& stamp);

// The files another program changed after they were read, named as
// messages show them.
struct TChangedElsewhereFacts {
  std::vector<std::string> Files;
};
// Its German text (UTF-8), for where no one can be asked (vorlix-cli import).
std::string ChangedElsewhereText(const TChangedElsewhereFacts& facts);

class EChangedElsewhere : public EWithFacts<TChangedElsewhereFacts, ChangedElsewhereText> {
public:
  explicit EChangedElsewhere(std::vector<std::string> files) : EWithFacts({std::move(files)}) {}
  const std::vector<std::string>& Files() const noexcept { return Facts().Files; }
};

// Raises Replaced when `read`, the language file a load read after the
// stamp was taken, is another file than the one stamped: the save replaces
// exactly the file stamped, so the table must come from it.
void RefuseIfNotStamped(const TLanguageStamp& stamp, const TFileIdentity& read);

// Raises EChangedElsewhere when ChangedSince finds a file.
void RefuseIfChanged(const TLanguageStamp& stamp);

}  // namespace vorlix
