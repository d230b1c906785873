/*
 * Sends output to a stream or to a file through one writer callback; the overload for finished
 * bytes wraps them in such a callback.
 */
#include "formats/destination.h"

#include "formats/errors.h"
#include "formats/output.h"
#include "formats/placederror.h"

namespace vorlix::formats {

void WriteTo(const TDestination& to, const std::function<void(std::ostream&)>& write) {
  if (to.IsStream()) {
    write(*to.Stream);
    // Buffered bytes may fail only when flushed, so the check comes after.
    to.Stream->flush();
    if (!*to.Stream) throw EPlacedError(FormatFacts(TFormatErrorKind::OutputNotWritable));
    return;
  }
  WriteOutputFile(to.Path, write);
}

void WriteTo(const TDestination& to, const std::string& bytes) {
  WriteTo(to, [&](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}

}  // namespace vorlix::formats
