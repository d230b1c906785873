#pragma once
// Where vorlix-cli's texts go. They are UTF-8. A Windows console shows them
// right only when handed over as UTF-16 (WriteConsoleW), whatever its code
// page. A pipe of a process that has a console is read by that console's
// programs (more, findstr), which take a pipe's bytes in the console's
// output code page: there the texts go in that code page. A file, and a
// pipe without a console, get the UTF-8 bytes unchanged; so does every
// output on other systems. Data whose format declares its encoding goes
// unchanged everywhere (WriteData).

#include <array>
#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>

namespace vorlix::cli {

// How many bytes at the start of `utf8` form whole characters: a character
// cut off at the end waits for its remaining bytes. Bytes that belong to no
// character count as whole (the console shows them as a replacement mark).
std::size_t WholeCharacters(std::string_view utf8);

// What an export or a report writes to a stream of the program.
enum class TDataKind {
  // PO, POT and XLIFF declare UTF-8 in the file itself, a workbook is
  // binary, JSON is UTF-8 by its standard, CSV with a byte-order mark says
  // UTF-8 by the mark: bytes that go unchanged wherever they are written.
  Declared,
  // CSV without a mark, UTF-8: what a reader takes in the encoding it
  // expects. Through a pipe of a console's programs on Windows, in the
  // console's output code page.
  CsvText,
};

// Writes `bytes` to `out` as `kind` asks, flushed. Raises ECliError when the
// stream fails, and for CsvText that a console's code page cannot hold
// before anything is written, naming the first such character.
void WriteData(std::ostream& out, std::string_view bytes, TDataKind kind);

// CSV read from standard input (`bytes` as read): on Windows, a pipe of a
// process that has a console brings what the console's programs (and
// `export -o -`) write there, the console's output code page; such bytes
// are turned into UTF-8. Unchanged: every other input, one with a
// byte-order mark, and one that already is UTF-8 with characters beyond
// ASCII (a file typed into the pipe as vorlix-cli writes files).
std::string StandardInputCsv(std::string bytes);

#ifdef _WIN32

enum class TOutputKind {
  Console,      // a console window: UTF-16 through WriteConsoleW
  ConsolePipe,  // a pipe while the process has a console: its output code page
  Bytes,        // a file, NUL, a pipe without a console: the bytes as they are
};

// Decided by what the handle is, not by the program's guess: a console is a
// character device with a console mode (NUL is a character device too), a
// pipe is one by its file type. `consoleCodePage` is the output code page
// of the process's console, 0 without one (GetConsoleOutputCP); a console
// in UTF-8 (65001) reads the bytes as they are.
TOutputKind OutputKind(void* handle, unsigned consoleCodePage);

// A stream buffer writing to a Windows handle in the way OutputKind chooses.
// In a console's code page, a character it lacks becomes the code page's
// nearest or "?": these are texts for people to read.
class TOutputBuffer : public std::streambuf {
public:
  TOutputBuffer(void* handle, unsigned consoleCodePage);
  ~TOutputBuffer() override;
  TOutputBuffer(const TOutputBuffer&) = delete;
  TOutputBuffer& operator=(const TOutputBuffer&) = delete;

  TOutputKind Kind() const { return kind_; }
  // The console's output code page the pipe is written in (ConsolePipe).
  unsigned CodePage() const { return codePage_; }
  // What is held written first, then `bytes` exactly as they are.
  bool WriteBytes(std::string_view bytes);

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  // Writes the whole characters held; a cut-off one moves to the front.
  bool Drain();

  void* handle_;
  TOutputKind kind_;
  unsigned codePage_;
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
