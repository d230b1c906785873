// What LIESMICH and the README tell a user does what they say: every
// vorlix-cli line of LIESMICH runs as shown, and both describe the editing
// cycle in its four steps, "Übernehmen" before "Speichern".
#include "tests/support/runcli.h"
#include "tests/support/textfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace vorlix::test;

namespace {

// Reads the documents from the source tree and holds the program to them. One test picks the
// command lines out of LIESMICH, swaps the sample paths for scratch folders and runs them in
// order; the other checks the wording and order of the numbered steps. A file that cannot be
// opened reads as an empty string, which both tests then report as a failure.
std::string Source(const std::string& name) {
  std::ifstream in(std::string(VORLIX_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A command line as a shell splits it: words, "quoted words".
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  // The quoted form has to come first: otherwise "my file" would be split at its space and keep
  // its quotes.
  const std::regex word(R"rx("([^"]*)"|(\S+))rx");
  // Asking whether group 1 matched, not whether it is empty, lets "" through as an empty word.
  for (auto it = std::sregex_iterator(line.begin(), line.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  return words;
}

TEST(CliDocs, EveryVorlixCliLineOfLiesmichRuns) {
  TGameDir game;
  game.WriteLanguage("ENG", {"a", "b"}, {"one", "two"});
  for (const char* code : {"GER", "POL"}) {
    game.Write(std::string("text.") + code, game.Read("text.ENG"));
    game.Write(std::string("unicodeText.") + code, game.Read("unicodeText.ENG"));
  }
  TScratchDir work;
  std::istringstream lines(Source("packaging/windows/LIESMICH.txt"));
  std::string line;
  int run = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto at = line.find("vorlix-cli ");
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    std::vector<std::string> args = Words(line.substr(at + 11));
    for (std::string& arg : args) {
      if (arg == "C:\\Spiele\\NFSHP2") arg = game.Dir();
      else if (arg.find('.') != std::string::npos && arg[0] != '-') arg = work.Str() + "/" + arg;
    }
    if (args.empty() || args[0] != "--install-dir") args.insert(args.begin(), {"--install-dir", game.Dir()});
    SCOPED_TRACE(line);
    const auto r = vorlix::test::Run(VORLIX_CLI, args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    ++run;
  }
  EXPECT_GE(run, 5);
}

TEST(CliDocs, ReadmeAndLiesmichTellTheFourSteps) {
  for (const char* name : {"README.md", "packaging/windows/LIESMICH.txt"}) {
    SCOPED_TRACE(name);
    const std::string text = Source(name);
    std::vector<std::size_t> step;
    for (const char* n : {"\n1. ", "\n2. ", "\n3. ", "\n4. "}) step.push_back(text.find(n));
    ASSERT_NE(step[0], std::string::npos);
    for (std::size_t i = 1; i < 4; ++i) ASSERT_GT(step[i], step[i - 1]) << "step " << i + 1;
    const std::string third = text.substr(step[2], step[3] - step[2]);
    // No fifth marker ends this step, so a window of 400 bytes stands in for its section.
    const std::string fourth = text.substr(step[3], 400);
    EXPECT_NE(third.find("Übernehmen"), std::string::npos) << third;
    EXPECT_EQ(third.find("Speichern"), std::string::npos) << third;
    EXPECT_NE(fourth.find("Speichern"), std::string::npos) << fourth;
    // A missing word gives npos, the largest value, and so fails here as well.
    EXPECT_LT(text.find("Öffnen", step[0]), step[1]);
  }
}

// The Windows reader learns where the code page comes from, that a Windows
// of the language's own needs no option, how to check it and how to name one.
TEST(CliDocs, LiesmichTellsTheCodePage) {
  const std::string text = Source("packaging/windows/LIESMICH.txt");
  for (const char* said : {"Windows-1250", "Windows-1251", "ohne Option", "Sprache für Unicode-inkompatible",
                           "falsche Codepage", "vorlix-cli --codepage 1250", "vorlix.exe --codepage 1250"})
    EXPECT_NE(text.find(said), std::string::npos) << said;
}

}  // namespace
