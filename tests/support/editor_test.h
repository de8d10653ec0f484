// The fixture of whole-program screen tests: a temporary directory for
// targets, a headless host to script, and the run through RunProgram.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace testing_support {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }

  // A patterned file of `size` bytes in the test's directory.
  std::string PatternFile(const std::string& name, uint64_t size) {
    std::string path = dir / name;
    WritePatternFile(path, size);
    return path;
  }
  // A file holding exactly these bytes.
  std::string BytesFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir / name;
    WriteBytes(path, bytes);
    return path;
  }

  // Runs the program. Every step of the script must have been reached, so a
  // run that ends early cannot skip a check and pass.
  RunResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    RunResult run = RunProgram(host, args, options);
    EXPECT_TRUE(host.ScriptDone()) << "the script was not used up";
    return run;
  }

  TempDir dir;
  platform::HeadlessHost host;
};

// The text of `count` cells of a row from col on (1-based), as UTF-8.
std::string Cells(int row, int col, int count);

// The attributes of `count` cells of a row from col on.
std::vector<uint8_t> Attrs(int row, int col, int count);

}  // namespace testing_support
