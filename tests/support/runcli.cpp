#include "tests/support/runcli.h"

#include "tests/support/textfiles.h"

#include <cstdlib>
#include <sys/wait.h>

namespace vorlix::test {

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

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

}  // namespace vorlix::test
