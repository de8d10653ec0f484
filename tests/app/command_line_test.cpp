// The executable's own switches, run as a user runs them from the shell.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/fixtures.h"

namespace {

using testing_support::TempDir;

// What one run leaves: its exit code, and both output streams joined in one text.
struct Output {
  int code;
  std::string text;
};

// Runs the binary DEXLON_TEST_BIN names through the shell, stderr joined to stdout in a file of a
// fresh directory. Input is /dev/null, so no run waits on the terminal. The arguments are not
// quoted here: the shell splits them. Without the variable the test fails and the code is -1.
Output RunExecutable(const std::string& arguments) {
  TempDir dir;
  const char* bin = std::getenv("DEXLON_TEST_BIN");
  if (!bin) {
    ADD_FAILURE() << "DEXLON_TEST_BIN is not set";
    return {-1, ""};
  }
  int code = testing_support::Run("'" + std::string(bin) + "' " + arguments + " >'" +
                                  (dir / "out") + "' 2>&1 </dev/null");
  auto bytes = testing_support::ReadBytes(dir / "out");
  return {code, std::string(bytes.begin(), bytes.end())};
}

TEST(CommandLine, HelpNamesTheTargetTheSwitchesAndTheSettings) {
  Output out = RunExecutable("--help");
  EXPECT_EQ(out.code, 0);
  for (const char* word : {"TARGET", "/B", "/I", "/R", "--read-only", "DEXLON ", "DEXLON_DRIVE_A",
                           "DEXLON_DRIVE_Z", "DEXLON_PRINTER", "DEXLON_MOUSE", "NO_COLOR"})
    EXPECT_NE(out.text.find(word), std::string::npos) << word;
}

TEST(CommandLine, VersionIsPrinted) {
  Output out = RunExecutable("--version");
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.text, "Dexlon 7.0\n");
}

// The text is compared whole, so a stray escape sequence or a second line would fail it too.
TEST(CommandLine, MissingTargetLineAppearsInTheShell) {
  Output out = RunExecutable("/no/such/target");
  EXPECT_EQ(out.code, 1);
  EXPECT_EQ(out.text, "Dexlon Error:  File not found.\n");
}

}  // namespace
