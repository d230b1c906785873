#pragma once
// Files the user asks for (an export, a patch) are saved as the game's files
// are: written into a temporary in the destination's folder and renamed over
// the destination only when complete. A full disk or a refused write leaves
// the earlier file as it was and no partial one.

#include "files/fileio.h"

#include <functional>
#include <ostream>
#include <string>

namespace vorlix::formats {

// Writes the file at `path` (a path of this file system) from what `write`
// puts into the stream. A destination that exists and is no regular file
// (a device such as /dev/null, a pipe) has nothing to replace and is
// written directly. Raises EFileError with the destination's path.
void WriteOutputFile(const std::string& path, const std::function<void(std::ostream& to)>& write,
                     TFileSystem& fs = SystemFiles());

// The same for a library that writes a file by its name: `write` is handed
// the path of the temporary and fills it. A device or a pipe gets the bytes
// of a scratch file `write` filled.
void WriteOutputFileByName(const std::string& path, const std::function<void(const std::string& file)>& write,
                           TFileSystem& fs = SystemFiles());

}  // namespace vorlix::formats
