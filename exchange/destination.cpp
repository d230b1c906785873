#include "exchange/destination.h"

#include "exchange/errors.h"
#include "exchange/output.h"
#include "exchange/placederror.h"

#include <filesystem>

namespace vorlix::formats {

void RefuseImpossibleOutput(const std::string&, const std::string& shown) {
  // By the name as the user gave it, UTF-8: the file layer's name is in the
  // system's code page, which a narrow path of the standard library does not read.
  const std::filesystem::path file(std::u8string(shown.begin(), shown.end()));
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw EPlacedError(FormatFacts(TFormatErrorKind::OutputIsFolder, 0, shown));
  const std::filesystem::path folder = file.parent_path();
  if (folder.empty() || std::filesystem::exists(folder, ec) || ec) return;
  TFormatErrorFacts f = FormatFacts(TFormatErrorKind::OutputFolderMissing, 0, shown);
  // The folder as the user wrote it: the part of the name before the file's own.
  const std::size_t cut = shown.find_last_of(
#ifdef _WIN32
      "/\\"
#else
      "/"
#endif
  );
  f.Detail = cut == std::string::npos ? shown : shown.substr(0, cut);
  throw EPlacedError(std::move(f));
}

void WriteTo(const TDestination& to, const std::function<void(std::ostream&)>& write) {
  if (to.IsStream()) {
    write(*to.Stream);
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
