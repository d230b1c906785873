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

// Refuses, before anything is read or written, an output file that cannot
// be: one that is a folder, or one in a folder that does not exist. `path`
// is the file layer's name of it, `shown` the path as the user gave it
// (UTF-8), by which it is looked at and named. Raises EPlacedError.
void RefuseImpossibleOutput(const std::string& path, const std::string& shown);

// Writes what `write` puts into the stream it is handed. Raises EPlacedError
// when the stream fails, EFileError for the file.
void WriteTo(const TDestination& to, const std::function<void(std::ostream&)>& write);
void WriteTo(const TDestination& to, const std::string& bytes);

}  // namespace vorlix::formats
