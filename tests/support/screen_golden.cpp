/*
 * Compares text byte for byte with a stored file under the test source directory, or, when
 * GENERATE is exactly "1", overwrites that file and compares nothing. On a difference the shown
 * text goes into a temporary directory so that diff has two files to read, and its output becomes
 * the failure message. Failures are recorded without ending the test.
 */
#include "tests/support/screen_golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless_host.h"
#include "tests/support/fixtures.h"

namespace testing_support {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of the statement, so diff finds the text complete.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

void ExpectScreen(const std::string& relativePath) {
  ExpectText(relativePath, platform::HeadlessHost::ScreenText());
}

void ExpectText(const std::string& relativePath, const std::string& shown) {
  const std::string path = std::string(DEXLON_TEST_SOURCE_DIR) + "/" + relativePath;
  const char* generate = std::getenv("GENERATE");
  if (generate && std::string(generate) == "1") {
    WriteText(path, shown);
    return;
  }
  // Checked first, because ReadText gives an empty string for a file it cannot open.
  if (!std::filesystem::exists(path)) {
    ADD_FAILURE() << "no expected screen " << relativePath
                  << " (run with GENERATE=1 to write it); the screen shows:\n"
                  << shown;
    return;
  }
  const std::string expected = ReadText(path);
  if (expected == shown) return;
  TempDir dir;
  WriteText(dir / "shown.txt", shown);
  std::string diff;
  std::string command =
      "diff -u '" + path + "' '" + (dir / "shown.txt") + "' > '" + (dir / "diff.txt") + "'";
  Run(command);
  ADD_FAILURE() << "screen differs from " << relativePath << ":\n" << ReadText(dir / "diff.txt");
}

}  // namespace testing_support
