#pragma once
// Where an export or a patch goes: a file, saved through a temporary as the
// game's files are (output.h), or a stream the caller holds (standard
// output).

#include <functional>
#include <ostream>
#include <string>

namespace vorlix::formats {

struct TDestination {
  std::string Path;               // a path of this file system; "" for Stream
  std::ostream* Stream = nullptr;  // written, then flushed, when Path is ""
  bool IsStream() const { return Path.empty(); }
};

// Writes what `write` puts into the stream it is handed. Raises EPlacedError
// when the stream fails, EFileError for the file.
void WriteTo(const TDestination& to, const std::function<void(std::ostream&)>& write);
void WriteTo(const TDestination& to, const std::string& bytes);

}  // namespace vorlix::formats
