#include "exchange/output.h"

#include "exchange/scratchfile.h"
#include "files/errors.h"
#include "files/transaction.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <vector>

namespace vorlix::formats {

namespace {

// A stream's bytes handed on to the file layer in large pieces. The layer's
// error is kept and raised once the writing is over: a stream would turn it
// into a bad bit and lose it.
class TPutBuffer final : public std::streambuf {
public:
  explicit TPutBuffer(const TPut& put) : put_(put), buffer_(1 << 20) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  void Finish() {
    Flush();
    if (error_) std::rethrow_exception(error_);
  }

protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Flush() ? 0 : -1; }

private:
  bool Flush() {
    if (error_) return false;
    try {
      if (pptr() > pbase()) put_(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    } catch (...) {
      error_ = std::current_exception();
      return false;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
  }

  const TPut& put_;
  std::vector<char> buffer_;
  std::exception_ptr error_;
};

// A device or a pipe named as the output: written as it is.
bool IsSpecial(TFileSystem& fs, const std::string& path) {
  // Links followed as the system follows them (/dev/stdout leads to a pipe
  // only the kernel can name).
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status))
    return !std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status);
  // A name the system gives a device (CON on Windows).
  const TFileIdentity id = fs.Inspect(path);
  return id.Exists && !id.Regular && !id.Folder && !id.Link;
}

void WriteToDevice(const std::string& path, const std::function<void(std::ostream& to)>& write) {
  auto device = OpenDeviceForWriting(path);
  const TPut put = [&](std::string_view piece) { device->Write(piece.data(), piece.size()); };
  TPutBuffer buffer(put);
  std::ostream to(&buffer);
  write(to);
  to.flush();
  buffer.Finish();
  device->Close();
}

// A failure of the temporary beside the destination (a folder that refuses
// new files, say) told of the destination, the file the user named.
template <typename TWork>
void AsTheDestination(const std::string& path, TWork work) {
  try {
    work();
  } catch (const EFileError& e) {
    const std::filesystem::path failed(e.Path()), wanted(path);
    const std::string name = failed.filename().string();
    if (e.Path() != path && failed.parent_path() == wanted.parent_path() && name.starts_with("~vorlix-") &&
        name.ends_with(".tmp"))
      ThrowFileError(e.Kind(), path, e.Facts().Code);
    throw;
  }
}

}  // namespace

void WriteOutputFile(const std::string& path, const std::function<void(std::ostream& to)>& write, TFileSystem& fs) {
  if (IsSpecial(fs, path)) {
    WriteToDevice(path, write);
    return;
  }
  AsTheDestination(path, [&] {
    TFileTransaction save(fs);
    save.Stage(path, [&](const TPut& put) {
      TPutBuffer buffer(put);
      std::ostream to(&buffer);
      write(to);
      to.flush();
      buffer.Finish();
    });
    save.Commit();
  });
}

void WriteOutputFileByName(const std::string& path, const std::function<void(const std::string& file)>& write,
                           TFileSystem& fs) {
  if (IsSpecial(fs, path)) {
    // The library would replace the device by a file of its own: it writes
    // a scratch file, and the device gets its bytes, as a stream's output.
    const TScratchFile scratch(".tmp");
    write(scratch.Path());
    const std::string bytes = scratch.Read();
    WriteOutputFile(path, [&](std::ostream& to) { to.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }, fs);
    return;
  }
  AsTheDestination(path, [&] {
    TFileTransaction save(fs);
    save.StageWrittenBy(path, write);
    save.Commit();
  });
}

}  // namespace vorlix::formats
