// vorlix-cli names its licence where a user looks: --version and --help.
#include "tests/support/runcli.h"

#include <gtest/gtest.h>

namespace {

// Runs the program with --version and with --help and looks for the licence in both outputs; the
// help must also mention --version.
TEST(CliLicence, VersionAndHelpNameTheGpl) {
  const auto version = vorlix::test::Run(VORLIX_CLI, {"--version"});
  EXPECT_EQ(version.Status, 0) << version.Err;
  // Only the first line is compared, and exactly. VORLIX_VERSION must be a string literal to be
  // joined here.
  EXPECT_EQ(version.Out.substr(0, version.Out.find('\n')), "vorlix-cli " VORLIX_VERSION);
  EXPECT_NE(version.Out.find("Lizenz GPL-3.0-or-later: GNU GPL Version 3 oder später"), std::string::npos)
      << version.Out;
  const auto help = vorlix::test::Run(VORLIX_CLI, {"--help"});
  EXPECT_EQ(help.Status, 0) << help.Err;
  EXPECT_NE(help.Out.find("Lizenz: GPL-3.0-or-later (GNU GPL Version 3 oder später)"), std::string::npos);
  EXPECT_NE(help.Out.find("--version"), std::string::npos);
}

}  // namespace
