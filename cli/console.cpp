/*
 * Lets std::cout and std::cerr carry UTF-8 on Windows: a console gets UTF-16, a file or pipe the
 * bytes unchanged. TStandardOutput puts its two buffers under the streams for as long as it lives,
 * and a character split between two writes waits in the buffer for its rest. On other systems the
 * streams are left alone.
 */
#include "cli/console.h"

#ifdef _WIN32
#include <cstring>
#include <iostream>
#include <string>

#include <windows.h>
#endif

namespace vorlix::cli {

// Returns how many bytes can be shown without cutting a character. For "a" followed by E2 82, the
// lead byte is found at back 2 but needs 3 bytes, so the result is 1.
std::size_t WholeCharacters(std::string_view utf8) {
  const std::size_t n = utf8.size();
  // The last character starts at most three bytes before the end.
  for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
    const auto b = static_cast<unsigned char>(utf8[n - back]);
    if ((b & 0xC0) == 0x80) continue;
    // Bytes that cannot start a character count as length 1, so they are never held back.
    const std::size_t length = b >= 0xF5 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
    return length > back ? n - back : n;
  }
  return n;
}

#ifdef _WIN32

namespace {

bool WriteToFile(HANDLE h, const char* p, std::size_t n) {
  while (n > 0) {
    DWORD done = 0;
    // A write may take only part of the bytes; stopping at 0 keeps the loop from running forever.
    if (!WriteFile(h, p, static_cast<DWORD>(n), &done, nullptr) || done == 0) return false;
    p += done;
    n -= done;
  }
  return true;
}

bool WriteToConsole(HANDLE h, const char* p, std::size_t n) {
  // MultiByteToWideChar fails for a length of 0.
  if (n == 0) return true;
  const int length = static_cast<int>(n);
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, p, length, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, p, length, wide.data(), static_cast<int>(wide.size()));
  const wchar_t* w = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD done = 0;
    if (!WriteConsoleW(h, w, static_cast<DWORD>(left), &done, nullptr) || done == 0) return false;
    w += done;
    left -= done;
  }
  return true;
}

}  // namespace

TOutputKind OutputKind(void* handle) {
  DWORD mode = 0;
  // Other devices, such as NUL, are character files too; only a console has a mode.
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) ? TOutputKind::Console
                                                                                : TOutputKind::Bytes;
}

TOutputBuffer::TOutputBuffer(void* handle) : handle_(handle), kind_(OutputKind(handle)) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

TOutputBuffer::~TOutputBuffer() {
  Drain();
  // A character still cut off at the end is written as it is.
  const std::size_t left = static_cast<std::size_t>(pptr() - pbase());
  if (kind_ == TOutputKind::Console) WriteToConsole(handle_, pbase(), left);
}

TOutputBuffer::int_type TOutputBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int TOutputBuffer::sync() { return Drain() ? 0 : -1; }

bool TOutputBuffer::Drain() {
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  const std::size_t whole = kind_ == TOutputKind::Console ? WholeCharacters({pbase(), held}) : held;
  const bool written = kind_ == TOutputKind::Console ? WriteToConsole(handle_, pbase(), whole)
                                                     : WriteToFile(handle_, pbase(), whole);
  // The cut-off rest moves to the front; setp resets the write position, so pbump must step past
  // it again.
  std::memmove(buffer_.data(), pbase() + whole, held - whole);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  pbump(static_cast<int>(held - whole));
  return written;
}

TStandardOutput::TStandardOutput()
    : out_(GetStdHandle(STD_OUTPUT_HANDLE)),
      err_(GetStdHandle(STD_ERROR_HANDLE)),
      oldOut_(std::cout.rdbuf(&out_)),
      oldErr_(std::cerr.rdbuf(&err_)) {}

TStandardOutput::~TStandardOutput() {
  // Flushed while the own buffers are still in place; the streams must not keep pointing to them
  // afterwards.
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(oldOut_);
  std::cerr.rdbuf(oldErr_);
}

#else

TStandardOutput::TStandardOutput() = default;
TStandardOutput::~TStandardOutput() = default;

#endif

}  // namespace vorlix::cli
