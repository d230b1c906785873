// vorlix-cli's output: UTF-8 bytes to files and pipes, UTF-16 to a Windows
// console, a pipe that a console's programs read in the console's code
// page, never a character cut in two on the way.
#include "cli/console.h"

#include "cli/clierror.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include "tests/support/textfiles.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <windows.h>
#endif

using vorlix::cli::WholeCharacters;

namespace {

TEST(CliOutput, HoldsBackOnlyACharacterCutOffAtTheEnd) {
  struct TCase {
    const char* name;
    std::string bytes;
    std::size_t whole;
  };
  const std::vector<TCase> cases = {
      {"empty", "", 0},
      {"ASCII", "abc\r\n", 5},
      {"ä whole", "x\xc3\xa4", 3},
      {"ä cut after its first byte", "x\xc3", 1},
      {"€ cut after one byte", "x\xe2", 1},
      {"€ cut after two bytes", "x\xe2\x82", 1},
      {"€ whole", "x\xe2\x82\xac", 4},
      {"four bytes cut after three", "\xf0\x9f\x98", 0},
      {"four bytes whole", "\xf0\x9f\x98\x80", 4},
      {"a stray continuation byte", "x\x82", 2},
      {"more continuation bytes than any character has", "\xe2\x82\xac\x82\x82", 5},
      {"a byte no character starts with", "x\xff", 2},
      {"an overlong lead byte", "x\xc0", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WholeCharacters(c.bytes), c.whole);
  }
}

#ifdef _WIN32

using vorlix::cli::TOutputKind;
using vorlix::cli::OutputKind;
using vorlix::cli::TOutputBuffer;

// Umlauts and the euro sign after N bytes of padding: with N = 4092, 4094
// and 4095 the output buffer (4 KiB) ends inside "ä" or "€".
std::string CutText(std::size_t padding) { return std::string(padding, 'x') + "€ä Grüße\r\n"; }

void Write(HANDLE h, const std::string& text, unsigned consoleCodePage = 0) {
  TOutputBuffer buffer(h, consoleCodePage);
  std::ostream out(&buffer);
  out << text << std::flush;
}

class THandle {
public:
  explicit THandle(HANDLE h) : h_(h) {}
  ~THandle() {
    if (h_ != INVALID_HANDLE_VALUE && h_ != nullptr) CloseHandle(h_);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return h_; }

private:
  HANDLE h_;
};

// An empty screen buffer of a console, as a console window shows it. A test
// runner has no console, or under Wine one without a window that takes no
// output: then a console of this process's own is opened (Wine needs an X
// server for it). Invalid when there is none.
HANDLE NewScreen() {
  const auto make = [] {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                              CONSOLE_TEXTMODE_BUFFER, nullptr);
    DWORD mode = 0;
    if (screen != INVALID_HANDLE_VALUE && !GetConsoleMode(screen, &mode)) {
      CloseHandle(screen);
      screen = INVALID_HANDLE_VALUE;
    }
    return screen;
  };
  HANDLE screen = make();
  if (screen == INVALID_HANDLE_VALUE) {
    FreeConsole();
    AllocConsole();
    screen = make();
  }
  if (screen != INVALID_HANDLE_VALUE) SetConsoleScreenBufferSize(screen, COORD{200, 300});
  return screen;
}

// Without a console the console's tests are skipped, unless the run asks for
// them (the Wine test in an X server does).
#define NEED_SCREEN(screen)                                                                \
  if ((screen) == INVALID_HANDLE_VALUE) {                                                  \
    if (std::getenv("VORLIX_NEED_CONSOLE")) FAIL() << "keine Konsole: " << GetLastError(); \
    GTEST_SKIP() << "keine Konsole (Wine ohne X-Server); wine.console prüft es";           \
  }

// What the screen shows, one line per row without the blanks after it.
std::wstring ScreenText(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return L"";
  std::wstring text;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &read);
    line.resize(read);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += line + L"\n";
  }
  return text;
}

TEST(CliOutput, ChoosesTheConsoleOnlyForAConsole) {
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  const THandle r(readEnd), w(writeEnd);
  vorlix::test::TScratchDir dir;
  const THandle file(CreateFileW((dir.Path() / "out.txt").wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  const THandle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr));
  // A console's code page matters for a pipe alone, and only when it is not UTF-8.
  EXPECT_EQ(OutputKind(w.Get(), 0), TOutputKind::Bytes) << "Pipe ohne Konsole";
  EXPECT_EQ(OutputKind(w.Get(), 866), TOutputKind::ConsolePipe) << "Pipe einer Konsole";
  EXPECT_EQ(OutputKind(w.Get(), 65001), TOutputKind::Bytes) << "Pipe einer Konsole in UTF-8";
  for (const unsigned codePage : {0u, 866u}) {
    EXPECT_EQ(OutputKind(file.Get(), codePage), TOutputKind::Bytes) << "Datei";
    EXPECT_EQ(OutputKind(nul.Get(), codePage), TOutputKind::Bytes) << "NUL";
    EXPECT_EQ(OutputKind(INVALID_HANDLE_VALUE, codePage), TOutputKind::Bytes) << "keine Standardausgabe";
  }
  const THandle screen(NewScreen());
  NEED_SCREEN(screen.Get());
  EXPECT_EQ(OutputKind(screen.Get(), 0), TOutputKind::Console) << "Konsole";
  EXPECT_EQ(OutputKind(screen.Get(), 866), TOutputKind::Console) << "Konsole";
}

// A pipe big enough to hold all that a test writes: nobody reads while it is written.
struct TPipe {
  TPipe() { CreatePipe(&Read, &Write, nullptr, 1 << 20); }
  ~TPipe() {
    if (Read) CloseHandle(Read);
    if (Write) CloseHandle(Write);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;
  // What the pipe holds once its writing end is closed.
  std::string Drained() {
    if (Write) CloseHandle(Write);
    Write = nullptr;
    std::string got;
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(Read, chunk, sizeof chunk, &n, nullptr) && n > 0) got.append(chunk, n);
    return got;
  }
  HANDLE Read = nullptr, Write = nullptr;
};

TEST(CliOutput, WritesUtf8UnchangedIntoAPipe) {
  std::string text;
  for (const std::size_t padding : {4092u, 4094u, 4095u}) text += CutText(padding);
  text += "\xf0\x9f\x98\x80 und ein Byte, das kein UTF-8 ist: \xff\n";
  // Without a console, and with one in UTF-8.
  for (const unsigned codePage : {0u, 65001u}) {
    SCOPED_TRACE(codePage);
    TPipe pipe;
    ASSERT_TRUE(pipe.Read);
    Write(pipe.Write, text, codePage);
    EXPECT_EQ(pipe.Drained(), text);
  }
}

// What more and findstr read from a pipe of a console: its code page's bytes,
// also for a character the 4 KiB buffer ends inside.
TEST(CliOutput, WritesAPipeOfAConsoleInItsCodePage) {
  struct TCase {
    unsigned codePage;
    std::string text;
    std::string bytes;
  };
  const std::string pad(4093, 'x');
  const std::vector<TCase> cases = {
      {866, "Гонка, ж и Ё\r\n", "\x83\xae\xad\xaa\xa0, \xa6 \xa8 \xf0\r\n"},
      {866, pad + "жё\r\n", pad + "\xa6\xf1\r\n"},  // ё cut after its first byte
      {866, pad + "xжё\r\n", pad + "x\xa6\xf1\r\n"},  // ж cut
      {437, "Grüße, Ärger\r\n", "Gr\x81\xe1" "e, \x8erger\r\n"},
      {850, "Grüße, Ärger\r\n", "Gr\x81\xe1" "e, \x8erger\r\n"},
      {1251, "Гонка\r\n", "\xc3\xee\xed\xea\xe0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + ": " + c.text.substr(c.text.size() > 20 ? c.text.size() - 20 : 0));
    TPipe pipe;
    ASSERT_TRUE(pipe.Read);
    Write(pipe.Write, c.text, c.codePage);
    EXPECT_EQ(pipe.Drained(), c.bytes);
  }
}

// Data keeps its format's encoding; CSV goes in the console's code page or,
// where that lacks a letter, is refused before any of it is written.
TEST(CliOutput, DataThroughAPipeOfAConsole) {
  using vorlix::cli::TDataKind;
  using vorlix::cli::WriteData;
  const std::string csv = "0,K,Гонка\r\n";
  const std::string in866 = "0,K,\x83\xae\xad\xaa\xa0\r\n";
  struct TCase {
    const char* name;
    unsigned codePage;
    TDataKind kind;
    std::string data;
    std::string bytes;  // after "Hinweis: " written as text before
    std::string error;  // what is refused, empty when nothing
  };
  const std::vector<TCase> cases = {
      {"CSV, Konsole 866", 866, TDataKind::CsvText, csv, in866, ""},
      {"PO, Konsole 866", 866, TDataKind::Declared, csv, csv, ""},
      {"CSV ohne Konsole", 0, TDataKind::CsvText, csv, csv, ""},
      {"CSV, Konsole in UTF-8", 65001, TDataKind::CsvText, csv, csv, ""},
      {"€ in 866", 866, TDataKind::CsvText, csv + "1,L,100 €\r\n", "",
       "das Zeichen „€“ (U+20AC) fehlt in der Codepage 866 der Konsole, in der CSV in eine Pipe geht; nichts wurde "
       "ausgegeben. -o DATEI schreibt die Datei in UTF-8"},
      {"ä in 866", 866, TDataKind::CsvText, "0,K,Grüße\r\n", "",
       "das Zeichen „ü“ (U+00FC) fehlt in der Codepage 866 der Konsole, in der CSV in eine Pipe geht; nichts wurde "
       "ausgegeben. -o DATEI schreibt die Datei in UTF-8"},
      {"€ als PO", 866, TDataKind::Declared, "100 €", "100 €", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPipe pipe;
    ASSERT_TRUE(pipe.Read);
    {
      TOutputBuffer buffer(pipe.Write, c.codePage);
      std::ostream out(&buffer);
      out << "Hinweis: ";
      std::string error;
      try {
        WriteData(out, c.data, c.kind);
      } catch (const vorlix::cli::ECliError& e) {
        error = e.what();
      }
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(pipe.Drained(), "Hinweis: " + c.bytes);
  }
}

TEST(CliOutput, ShowsUmlautsInAConsole) {
  const THandle screen(NewScreen());
  NEED_SCREEN(screen.Get());
  // Every console code page a German user may have set, UTF-8 among them.
  for (const UINT codePage : {437u, 850u, 1252u, 65001u}) {
    for (const std::size_t padding : {4092u, 4094u, 4095u}) {
      SCOPED_TRACE("Codepage " + std::to_string(codePage) + ", " + std::to_string(padding) + " Bytes davor");
      SetConsoleOutputCP(codePage);
      Write(screen.Get(), CutText(padding));
      // The screen is 200 columns wide: the padding fills whole rows first.
      const std::wstring want = std::wstring(padding % 200, L'x') + L"€ä Grüße\n\n";
      const std::wstring shown = ScreenText(screen.Get());
      ASSERT_GE(shown.size(), want.size());
      EXPECT_EQ(shown.substr(shown.size() - want.size()), want);
    }
  }
}

TEST(CliOutput, HelpInAConsoleShowsUmlauts) {
  const THandle screen(NewScreen());
  NEED_SCREEN(screen.Get());
  SetConsoleOutputCP(850);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = screen.Get();
  PROCESS_INFORMATION pi{};
  std::wstring cmd = L"\"" + std::filesystem::path(VORLIX_CLI).wstring() + L"\" --help";
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const std::wstring shown = ScreenText(screen.Get());
  ASSERT_NE(shown.find(L"export"), std::wstring::npos) << "keine Hilfe auf dem Bildschirm";
  EXPECT_NE(shown.find(L"Für Übersetzer"), std::wstring::npos);
  EXPECT_NE(shown.find(L"Lizenz: GPL-3.0-or-later (GNU GPL Version 3 oder später)"), std::wstring::npos);
}

#endif

}  // namespace
