#pragma once
// A file of our own in the system's temporary folder, removed when the object
// ends: for libraries that read or write only named files (gettext's PO
// reader and writer, libxlsxwriter) when the bytes come from or go to a pipe.

#include <string>

namespace vorlix::formats {

class TScratchFile {
public:
  // Creates the file, empty; `suffix` is its name's ending (".po").
  explicit TScratchFile(const std::string& suffix);
  ~TScratchFile();
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  const std::string& Path() const { return path_; }
  // Replaces the file's content; raises EPlacedError.
  void Write(const std::string& bytes) const;
  // The file's whole content; raises EPlacedError.
  std::string Read() const;

private:
  std::string path_;
};

}  // namespace vorlix::formats
