#include "tests/support/runcli.h"

#include "tests/support/textfiles.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace vorlix::test {

namespace {

#ifdef _WIN32

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

// One argument quoted as CommandLineToArgvW reads it back: backslashes
// count only before a quote.
std::wstring QuoteArg(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    out += c;
    slashes = 0;
  }
  out.append(2 * slashes, L'\\');
  return out + L"\"";
}

HANDLE Inheritable(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return CreateFileW(path.wstring().c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &sa, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

#else

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

#endif

}  // namespace

#ifdef _WIN32

TRun Run(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  TScratchDir io;
  std::wstring cmd = QuoteArg(Wide(program));
  for (const auto& a : args) cmd += L" " + QuoteArg(Wide(a));
  // The environment of this process with the given settings added.
  std::wstring block;
  if (wchar_t* all = GetEnvironmentStringsW()) {
    for (const wchar_t* e = all; *e; e += wcslen(e) + 1) block.append(e).push_back(L'\0');
    FreeEnvironmentStringsW(all);
  }
  for (const auto& e : env) block.append(Wide(e)).push_back(L'\0');
  block.push_back(L'\0');

  WriteFileBytes(io.Path() / "in", "");
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = Inheritable(io.Path() / "in", false);
  si.hStdOutput = Inheritable(io.Path() / "out", true);
  si.hStdError = Inheritable(io.Path() / "err", true);
  PROCESS_INFORMATION pi{};
  TRun r;
  if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                     block.data(), nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(pi.hProcess, &code)) r.Status = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError}) CloseHandle(h);
  r.Out = ReadFileBytes(io.Path() / "out");
  r.Err = ReadFileBytes(io.Path() / "err");
  return r;
}

#else

TRun Run(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  TScratchDir io;
  std::string cmd = "env WINEPREFIX=" + Quote(io.Str() + "/no-prefix");
  for (const auto& e : env) cmd += " " + Quote(e);
  cmd += " " + Quote(program);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " >" + Quote(io.Str() + "/out") + " 2>" + Quote(io.Str() + "/err") + " </dev/null";
  const int rc = std::system(cmd.c_str());
  TRun r;
  r.Status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.Out = ReadFileBytes(io.Path() / "out");
  r.Err = ReadFileBytes(io.Path() / "err");
  return r;
}

#endif

}  // namespace vorlix::test
