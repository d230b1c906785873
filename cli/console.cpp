#include "cli/console.h"

#include "cli/clierror.h"

#include <ostream>

#ifdef _WIN32
#include "codepage/codepage.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>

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

std::wstring Utf16(const char* p, std::size_t n) {
  if (n == 0) return {};
  const int length = static_cast<int>(n);
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, p, length, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, p, length, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// UTF-16 in `codePage`; `exact`: nothing unless every character has its own
// bytes there (no nearest character, no default), read back as it was.
std::optional<std::string> InCodePage(std::wstring_view wide, unsigned codePage, bool exact) {
  if (wide.empty()) return std::string();
  DWORD flags = exact ? WC_NO_BEST_FIT_CHARS : 0;
  const int length = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  // A few code pages (GB18030, the ISO-2022 ones) take no flags and report
  // no default: for them the reading back alone tells.
  const bool plain = n <= 0 && exact && GetLastError() == ERROR_INVALID_FLAGS;
  if (plain) {
    flags = 0;
    n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  }
  if (n <= 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(n), '\0');
  BOOL usedDefault = FALSE;
  WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), n, nullptr,
                      exact && !plain ? &usedDefault : nullptr);
  if (!exact) return bytes;
  if (usedDefault) return std::nullopt;
  // A code page may still map a character to another one's bytes: what reads
  // back otherwise is missing too.
  const int back = MultiByteToWideChar(codePage, 0, bytes.data(), n, nullptr, 0);
  std::wstring read(static_cast<std::size_t>(back > 0 ? back : 0), L'\0');
  if (back > 0) MultiByteToWideChar(codePage, 0, bytes.data(), n, read.data(), back);
  if (read != wide) return std::nullopt;
  return bytes;
}

// UTF-8 text exactly in `codePage`; raises ECliError naming the first
// character it lacks.
std::string ExactlyInCodePage(std::string_view utf8, unsigned codePage) {
  const std::wstring wide = Utf16(utf8.data(), utf8.size());
  if (auto bytes = InCodePage(wide, codePage, true)) return std::move(*bytes);
  // The first character that has no bytes of its own there, one at a time.
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t n = std::max<std::size_t>(DecodeUtf8(utf8, i, cp), 1);
    if (!InCodePage(Utf16(utf8.data() + i, n), codePage, true)) {
      formats::TFormatErrorFacts f = formats::FormatFacts(formats::TFormatErrorKind::ConsoleLacksCharacter);
      f.CodePoint = cp ? cp : U'\uFFFD';
      f.Value = codePage;
      throw ECliError(std::move(f));
    }
    i += n;
  }
  // Each alone fits, together not (a code page of shifting states): the text as a whole is refused.
  formats::TFormatErrorFacts f = formats::FormatFacts(formats::TFormatErrorKind::ConsoleLacksCharacter);
  f.CodePoint = U'\uFFFD';
  f.Value = codePage;
  throw ECliError(std::move(f));
}

bool WriteToConsole(HANDLE h, const char* p, std::size_t n) {
  if (n == 0) return true;
  const std::wstring wide = Utf16(p, n);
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

// Text for people in the console's code page, each character it lacks as
// its nearest there or "?".
bool WriteInCodePage(HANDLE h, const char* p, std::size_t n, unsigned codePage) {
  const auto bytes = InCodePage(Utf16(p, n), codePage, false);
  return bytes && WriteToFile(h, bytes->data(), bytes->size());
}

}  // namespace

TOutputKind OutputKind(void* handle, unsigned consoleCodePage) {
  DWORD mode = 0;
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode)) return TOutputKind::Console;
  if (type == FILE_TYPE_PIPE && consoleCodePage != 0 && consoleCodePage != CP_UTF8) return TOutputKind::ConsolePipe;
  return TOutputKind::Bytes;
}

TOutputBuffer::TOutputBuffer(void* handle, unsigned consoleCodePage)
    : handle_(handle), kind_(OutputKind(handle, consoleCodePage)), codePage_(consoleCodePage) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

TOutputBuffer::~TOutputBuffer() {
  Drain();
  // A character still cut off at the end is written as it is.
  const std::size_t left = static_cast<std::size_t>(pptr() - pbase());
  if (kind_ == TOutputKind::Console) WriteToConsole(handle_, pbase(), left);
  if (kind_ == TOutputKind::ConsolePipe) WriteInCodePage(handle_, pbase(), left, codePage_);
}

bool TOutputBuffer::WriteBytes(std::string_view bytes) {
  if (!Drain()) return false;
  // A character cut off before them is written as it is, not joined to data.
  const std::size_t left = static_cast<std::size_t>(pptr() - pbase());
  if (left > 0) {
    const bool written = kind_ == TOutputKind::Console       ? WriteToConsole(handle_, pbase(), left)
                         : kind_ == TOutputKind::ConsolePipe ? WriteInCodePage(handle_, pbase(), left, codePage_)
                                                             : WriteToFile(handle_, pbase(), left);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (!written) return false;
  }
  return WriteToFile(handle_, bytes.data(), bytes.size());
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
  const std::size_t whole = kind_ == TOutputKind::Bytes ? held : WholeCharacters({pbase(), held});
  const bool written = kind_ == TOutputKind::Console       ? WriteToConsole(handle_, pbase(), whole)
                       : kind_ == TOutputKind::ConsolePipe ? WriteInCodePage(handle_, pbase(), whole, codePage_)
                                                           : WriteToFile(handle_, pbase(), whole);
  std::memmove(buffer_.data(), pbase() + whole, held - whole);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  pbump(static_cast<int>(held - whole));
  return written;
}

TStandardOutput::TStandardOutput()
    : out_(GetStdHandle(STD_OUTPUT_HANDLE), GetConsoleOutputCP()),
      err_(GetStdHandle(STD_ERROR_HANDLE), GetConsoleOutputCP()),
      oldOut_(std::cout.rdbuf(&out_)),
      oldErr_(std::cerr.rdbuf(&err_)) {}

TStandardOutput::~TStandardOutput() {
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(oldOut_);
  std::cerr.rdbuf(oldErr_);
}

void WriteData(std::ostream& out, std::string_view bytes, TDataKind kind) {
  auto* buffer = dynamic_cast<TOutputBuffer*>(out.rdbuf());
  if (buffer && buffer->Kind() == TOutputKind::ConsolePipe) {
    // All of it in the code page before anything is written.
    const std::string converted = kind == TDataKind::CsvText ? ExactlyInCodePage(bytes, buffer->CodePage()) : "";
    if (!buffer->WriteBytes(kind == TDataKind::CsvText ? std::string_view(converted) : bytes))
      throw ECliError(formats::FormatFacts(formats::TFormatErrorKind::OutputNotWritable));
    return;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw ECliError(formats::FormatFacts(formats::TFormatErrorKind::OutputNotWritable));
}

std::string StandardInputCsv(std::string bytes) {
  const unsigned codePage = GetConsoleOutputCP();
  if (GetFileType(GetStdHandle(STD_INPUT_HANDLE)) != FILE_TYPE_PIPE || codePage == 0 || codePage == CP_UTF8)
    return bytes;
  const std::string_view b(bytes);
  if (b.starts_with("\xEF\xBB\xBF") || b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF")) return bytes;
  // UTF-8 that holds more than ASCII is almost surely UTF-8; ASCII alone is the same in both.
  if (!FirstBrokenUtf8(b) || bytes.empty()) return bytes;
  const int length = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  // Not that code page either: the bytes as they came, for the reader's own words about them.
  if (n <= 0) return bytes;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), n);
  const int u = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(u > 0 ? u : 0), '\0');
  if (u > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(), u, nullptr, nullptr);
  return utf8;
}

#else

void WriteData(std::ostream& out, std::string_view bytes, TDataKind) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw ECliError(formats::FormatFacts(formats::TFormatErrorKind::OutputNotWritable));
}

std::string StandardInputCsv(std::string bytes) { return bytes; }

TStandardOutput::TStandardOutput() = default;
TStandardOutput::~TStandardOutput() = default;

#endif

}  // namespace vorlix::cli
