/*
 * Runs a program as a child process and gathers its exit status, output and error text. On Windows
 * the processes are started directly with inherited handles; elsewhere a single shell command does
 * the redirecting and piping. Streams that end in a scratch file are read back after the processes
 * have ended. The export and import helpers at the end only build argument lists and go through
 * Run, so they are the same on both platforms.
 */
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

// The first call asks for the length, the second converts. The size is passed explicitly, so no
// closing zero is counted, and an empty string gives an empty result without the second call.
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
    // Backslashes are held back until the next character shows whether they need doubling.
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Before a quote they are doubled and one more escapes the quote itself: one backslash and a
    // quote become three backslashes and a quote. Before another character they stay as they are.
    out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    out += c;
    slashes = 0;
  }
  out.append(2 * slashes, L'\\');
  return out + L"\"";
}

// "CALL: Windows-Fehler N: TEXT" for the last error of this thread, as a
// failed start or wait is reported in place of the program's own output.
std::string WindowsError(const char* call) {
  // Read first, since the calls below can replace the thread's last error.
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = std::string(call) + ": Windows-Fehler " + std::to_string(code);
  if (text) {
    // With length -1 the count includes the closing zero, hence n - 1 for the string's size. The
    // second call writes that zero onto the string's own terminator.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
    LocalFree(text);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ')) utf8.pop_back();
    message += ": " + utf8;
  }
  return message + "\n";
}

// The exit status of a started process, once it has ended; -1 and the
// reason in `failure` when waiting for it or asking it fails.
int Wait(HANDLE process, std::string& failure) {
  int status = -1;
  if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0) {
    failure += WindowsError("WaitForSingleObject");
  } else {
    DWORD code = 0;
    if (GetExitCodeProcess(process, &code))
      status = static_cast<int>(code);
    else
      failure += WindowsError("GetExitCodeProcess");
  }
  // Wait takes over the handle and closes it whether or not the waiting worked, so a caller must
  // not use it afterwards.
  CloseHandle(process);
  return status;
}

// How a child starts: without a console (DETACHED_PROCESS), or with one of
// its own that opens no window (CREATE_NO_WINDOW).
DWORD ConsoleFlag(TConsole console) { return console == TConsole::Own ? CREATE_NO_WINDOW : DETACHED_PROCESS; }

HANDLE Inheritable(const std::filesystem::path& path, bool write) {
  // TRUE makes the handle inheritable, without which the child could not use it as a standard
  // stream.
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  // CREATE_ALWAYS makes an output file exist, empty, even when the program then fails to start, so
  // there is still something to read back.
  return CreateFileW(path.wstring().c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &sa, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

#else

// Within single quotes the shell expands nothing. A single quote cannot appear there, so it closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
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
  // No program name is passed to CreateProcessW separately, so it is taken from the start of this
  // line and must be quoted like an argument. The line is a string of our own because the call may
  // write into it.
  std::wstring cmd = QuoteArg(Wide(program));
  for (const auto& a : args) cmd += L" " + QuoteArg(Wide(a));
  // The environment of this process with the given settings added.
  std::wstring block;
  if (wchar_t* all = GetEnvironmentStringsW()) {
    // The block is a run of zero-terminated settings ended by an empty one, like A=1, zero, B=2,
    // zero, zero. Each step skips one setting and its zero.
    for (const wchar_t* e = all; *e; e += wcslen(e) + 1) block.append(e).push_back(L'\0');
    FreeEnvironmentStringsW(all);
  }
  for (const auto& e : env) block.append(Wide(e)).push_back(L'\0');
  // The extra zero that ends the block.
  block.push_back(L'\0');

  // An empty input file, so that a program reading its input meets the end at once.
  WriteFileBytes(io.Path() / "in", "");
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = Inheritable(io.Path() / "in", false);
  si.hStdOutput = Inheritable(io.Path() / "out", true);
  si.hStdError = Inheritable(io.Path() / "err", true);
  PROCESS_INFORMATION pi{};
  TRun r;
  std::string failure;
  for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
    if (h == INVALID_HANDLE_VALUE) failure += WindowsError("CreateFileW");
  // The block holds wide characters, which CREATE_UNICODE_ENVIRONMENT has to announce; otherwise
  // it would be read as single bytes.
  if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT | ConsoleFlag(TConsole::None), block.data(), nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    r.Status = Wait(pi.hProcess, failure);
  } else {
    failure += WindowsError("CreateProcessW");
  }
  for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError}) CloseHandle(h);
  r.Out = ReadFileBytes(io.Path() / "out");
  // Failures of the start or the wait come before the program's own error text, so a test that
  // prints Err shows why Status is -1.
  r.Err = failure + ReadFileBytes(io.Path() / "err");
  return r;
}


namespace {

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::wstring cmd = QuoteArg(Wide(program));
  for (const auto& a : args) cmd += L" " + QuoteArg(Wide(a));
  return cmd;
}

// Starts `program` with the given handles; the process handle, or null and
// the reason in `failure`.
HANDLE Start(const std::string& program, const std::vector<std::string>& args, HANDLE in, HANDLE out, HANDLE err,
             TConsole console, std::string& failure) {
  std::wstring cmd = CommandLine(program, args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, ConsoleFlag(console), nullptr, nullptr, &si, &pi)) {
    failure += WindowsError("CreateProcessW");
    return nullptr;
  }
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

// A null process, from a failed Start, gives -1 without waiting; its reason is already in
// `failure`.
int WaitStarted(HANDLE process, std::string& failure) { return process ? Wait(process, failure) : -1; }

}  // namespace

TPipeline RunPiped(const std::string& program, const std::vector<std::string>& fromArgs,
                   const std::vector<std::string>& toArgs, TConsole console) {
  TScratchDir io;
  WriteFileBytes(io.Path() / "in", "");
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  TPipeline p;
  // Without a pipe nothing is started and the result is returned as constructed.
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return p;
  HANDLE in = Inheritable(io.Path() / "in", false);
  HANDLE out = Inheritable(io.Path() / "out", true);
  HANDLE err1 = Inheritable(io.Path() / "err1", true), err2 = Inheritable(io.Path() / "err2", true);
  // Each end goes to its own program alone: a reader that held the writing
  // end too would never see the pipe's end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::string fromFailure, toFailure;
  // The order matters: the flags are set for one child, it is started, and only then are they
  // changed for the other. Here writeEnd is inheritable and readEnd is not; before the second
  // start the two are swapped.
  HANDLE from = Start(program, fromArgs, in, writeEnd, err1, console, fromFailure);
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  HANDLE to = Start(program, toArgs, readEnd, out, err2, console, toFailure);
  // Only the two programs hold the pipe now: the reader sees its end when the writer ends.
  CloseHandle(writeEnd);
  CloseHandle(readEnd);
  // Both programs are already running before the first wait. Waiting for the writer before
  // starting the reader could hang, as a full pipe would block the writer for good.
  p.From.Status = WaitStarted(from, fromFailure);
  p.To.Status = WaitStarted(to, toFailure);
  for (HANDLE h : {in, out, err1, err2}) CloseHandle(h);
  p.To.Out = ReadFileBytes(io.Path() / "out");
  p.From.Err = fromFailure + ReadFileBytes(io.Path() / "err1");
  p.To.Err = toFailure + ReadFileBytes(io.Path() / "err2");
  return p;
}

TRun RunWithInput(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                  TConsole console) {
  TScratchDir io;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  TRun r;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return r;
  // The child must not inherit the writing end, or it would itself keep the pipe open and never
  // see the end of its input.
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE out = Inheritable(io.Path() / "out", true), err = Inheritable(io.Path() / "err", true);
  std::string failure;
  HANDLE process = Start(program, args, readEnd, out, err, console, failure);
  // With this copy closed, writing fails once the program has gone, instead of blocking on a pipe
  // nobody reads.
  CloseHandle(readEnd);
  DWORD written = 0;
  // One call may take only part of the input, so the loop goes on from `written`. A program that
  // ends without reading everything breaks the loop, and its status is still collected below.
  for (std::size_t at = 0; process && at < input.size(); at += written)
    if (!WriteFile(writeEnd, input.data() + at, static_cast<DWORD>(input.size() - at), &written, nullptr)) break;
  // Closing is what tells the program its input has ended, so it has to come before the wait.
  CloseHandle(writeEnd);
  r.Status = WaitStarted(process, failure);
  CloseHandle(out);
  CloseHandle(err);
  r.Out = ReadFileBytes(io.Path() / "out");
  r.Err = failure + ReadFileBytes(io.Path() / "err");
  return r;
}

TRun RunIntoPipe(const std::string& program, const std::vector<std::string>& args, TConsole console) {
  TScratchDir io;
  WriteFileBytes(io.Path() / "in", "");
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  TRun r;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return r;
  // Keeps the reading end out of the child, so that this process is its only holder.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE in = Inheritable(io.Path() / "in", false), err = Inheritable(io.Path() / "err", true);
  std::string failure;
  HANDLE process = Start(program, args, in, writeEnd, err, console, failure);
  // Only the program holds the writing end now: the reading sees its end when it ends.
  CloseHandle(writeEnd);
  // The output is drained before the wait: a program that writes more than the pipe holds would
  // otherwise block while this process waited for it to end.
  char chunk[4096];
  DWORD n = 0;
  while (process && ReadFile(readEnd, chunk, sizeof chunk, &n, nullptr) && n > 0) r.Out.append(chunk, n);
  CloseHandle(readEnd);
  r.Status = WaitStarted(process, failure);
  CloseHandle(in);
  CloseHandle(err);
  r.Err = failure + ReadFileBytes(io.Path() / "err");
  return r;
}

#else

namespace {

// The code page comes from the locale: every run starts from one without a
// code page of its own, whatever the shell that runs the tests has set.
const std::string PlainEnv = "env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 ";

std::string Command(const std::string& program, const std::vector<std::string>& args) {
  std::string cmd = Quote(program);
  for (const auto& a : args) cmd += " " + Quote(a);
  return cmd;
}

// Unpacks the status std::system returns. If the shell did not end by a normal exit, or could not
// be started, the answer is -1.
int ExitStatus(int rc) { return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1; }

}  // namespace

TRun Run(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  TScratchDir io;
  // The prefix names a path inside the scratch folder that nothing here creates.
  std::string cmd = PlainEnv + "WINEPREFIX=" + Quote(io.Str() + "/no-prefix");
  // These become operands of the env command that PlainEnv begins, which is why they may be quoted
  // whole. They follow the defaults, so a setting given here wins over LANG or WINEPREFIX above.
  for (const auto& e : env) cmd += " " + Quote(e);
  cmd += " " + Command(program, args);
  // Input from /dev/null keeps a program that reads from waiting on the terminal.
  cmd += " >" + Quote(io.Str() + "/out") + " 2>" + Quote(io.Str() + "/err") + " </dev/null";
  TRun r;
  r.Status = ExitStatus(std::system(cmd.c_str()));
  r.Out = ReadFileBytes(io.Path() / "out");
  r.Err = ReadFileBytes(io.Path() / "err");
  return r;
}

namespace {

// The file holds what echo wrote, such as "3" and a newline; the conversion stops at the newline.
// An empty file gives -1.
int StatusIn(const std::filesystem::path& file) {
  const std::string text = ReadFileBytes(file);
  return text.empty() ? -1 : std::stoi(text);
}

}  // namespace

TPipeline RunPiped(const std::string& program, const std::vector<std::string>& fromArgs,
                   const std::vector<std::string>& toArgs, TConsole) {
  TScratchDir io;
  const std::string d = io.Str();
  const std::string env = PlainEnv + "WINEPREFIX=" + Quote(d + "/no-prefix") + " ";
  // The shell reports the last program's status only: the first one's goes through a file.
  const std::string cmd = "{ " + env + Command(program, fromArgs) + " 2>" + Quote(d + "/err1") + " </dev/null; echo $? >" +
                          Quote(d + "/status1") + "; } | " + env + Command(program, toArgs) + " >" + Quote(d + "/out") +
                          " 2>" + Quote(d + "/err2");
  // From.Out is not filled: the first program's output went into the pipe.
  TPipeline p;
  p.To.Status = ExitStatus(std::system(cmd.c_str()));
  p.From.Status = StatusIn(io.Path() / "status1");
  p.From.Err = ReadFileBytes(io.Path() / "err1");
  p.To.Out = ReadFileBytes(io.Path() / "out");
  p.To.Err = ReadFileBytes(io.Path() / "err2");
  return p;
}

TRun RunWithInput(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                  TConsole) {
  TScratchDir io;
  const std::string d = io.Str();
  WriteFileBytes(io.Path() / "in", input);
  // Through cat, so that the program gets a pipe, not a file it could seek in.
  const std::string cmd = "cat " + Quote(d + "/in") + " | " + PlainEnv + "WINEPREFIX=" + Quote(d + "/no-prefix") + " " +
                          Command(program, args) + " >" + Quote(d + "/out") + " 2>" + Quote(d + "/err");
  TRun r;
  r.Status = ExitStatus(std::system(cmd.c_str()));
  r.Out = ReadFileBytes(io.Path() / "out");
  r.Err = ReadFileBytes(io.Path() / "err");
  return r;
}

TRun RunIntoPipe(const std::string& program, const std::vector<std::string>& args, TConsole) {
  TScratchDir io;
  const std::string d = io.Str();
  // The braces join program and echo, so $? is read straight after the program. Only echo's line
  // goes to the status file, and the program's output goes on to cat.
  const std::string cmd = "{ " + PlainEnv + "WINEPREFIX=" + Quote(d + "/no-prefix") + " " + Command(program, args) +
                          " 2>" + Quote(d + "/err") + " </dev/null; echo $? >" + Quote(d + "/status") + "; } | cat >" +
                          Quote(d + "/out");
  TRun r;
  // The status that counts is the program's, not cat's.
  const int pipeline = std::system(cmd.c_str());
  (void)pipeline;
  r.Status = StatusIn(io.Path() / "status");
  r.Out = ReadFileBytes(io.Path() / "out");
  r.Err = ReadFileBytes(io.Path() / "err");
  return r;
}
#endif

TRun RunExport(const std::string& program, const std::string& installDir, const std::string& code,
               const std::string& file, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--install-dir", installDir, "export", code, "-o", file};
  // Extra arguments come after the fixed ones, here and in RunImport.
  args.insert(args.end(), extra.begin(), extra.end());
  return Run(program, args);
}

TRun RunImport(const std::string& program, const std::string& installDir, const std::string& code,
               const std::string& file, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--install-dir", installDir, "import", code, file};
  args.insert(args.end(), extra.begin(), extra.end());
  return Run(program, args);
}

TRun RunImportOf(const std::string& program, const std::string& installDir, const std::string& code,
                 const std::string& name, const std::string& bytes, const std::vector<std::string>& extra) {
  // The bytes are stored under the caller's name, so the program sees that name, its extension
  // included.
  TScratchDir dir;
  WriteFileBytes(dir.Path() / name, bytes);
  return RunImport(program, installDir, code, dir.Str() + "/" + name, extra);
}

TRoundTrip RunExportThenImport(const std::string& program, const std::string& installDir, const std::string& code,
                               const std::string& file, const std::vector<std::string>& exportExtra) {
  TRoundTrip trip;
  // The import runs whatever the export's status was, so a test should check both. The extra
  // arguments go to the export alone.
  trip.Export = RunExport(program, installDir, code, file, exportExtra);
  trip.Import = RunImport(program, installDir, code, file);
  return trip;
}

}  // namespace vorlix::test
