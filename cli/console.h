#pragma once
// Where vorlix-cli's texts go. They are UTF-8. A Windows console shows them
// right only when handed over as UTF-16 (WriteConsoleW), whatever its code
// page; a file or a pipe gets the UTF-8 bytes unchanged, on every system.

#include <array>
#include <cstddef>
#include <streambuf>
#include <string_view>

namespace vorlix::cli {

// How many bytes at the start of `utf8` form whole characters: a character
// cut off at the end waits for its remaining bytes. Bytes that belong to no
// character count as whole (the console shows them as a replacement mark).
std::size_t WholeCharacters(std::string_view utf8);

#ifdef _WIN32

enum class TOutputKind {
  Console,  // a console window: UTF-16 through WriteConsoleW
  Bytes,    // a file, a pipe, NUL: the bytes as they are
};

// Decided by what the handle is, not by the program's guess: a console is a
// character device with a console mode (NUL is a character device too).
TOutputKind OutputKind(void* handle);

// A stream buffer writing to a Windows handle in the way OutputKind chooses.
class TOutputBuffer : public std::streambuf {
public:
  explicit TOutputBuffer(void* handle);
  ~TOutputBuffer() override;
  TOutputBuffer(const TOutputBuffer&) = delete;
  TOutputBuffer& operator=(const TOutputBuffer&) = delete;

  TOutputKind Kind() const { return kind_; }

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  // Writes the whole characters held; a cut-off one moves to the front.
  bool Drain();

  void* handle_;
  TOutputKind kind_;
  std::array<char, 4096> buffer_{};
};

#endif

// For the life of main: std::cout and std::cerr write to standard output and
// standard error through a TOutputBuffer each (on other systems they are
// left as they are: a terminal there takes UTF-8).
class TStandardOutput {
public:
  TStandardOutput();
  ~TStandardOutput();
  TStandardOutput(const TStandardOutput&) = delete;
  TStandardOutput& operator=(const TStandardOutput&) = delete;

private:
#ifdef _WIN32
  TOutputBuffer out_;
  TOutputBuffer err_;
  std::streambuf* oldOut_;
  std::streambuf* oldErr_;
#endif
};

}  // namespace vorlix::cli
