// Whole-program tests of the recovery file run in the test's directory, so
// that names are typed as a user types them; records are compared with the
// target's sectors byte for byte.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "tests/support/editor_test.h"

namespace recovery_tests {

constexpr uint8_t Role1 = 0x4F, Role2 = 0x4E;
const platform::ToneRecord BeepTone{975, 190};
// Longer than any message stays up (3 seconds).
constexpr unsigned MessageTime = 4000;

class RecoveryTest : public testing_support::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    EditorTest::TearDown();
  }

  // Sector k of a patterned file of `size` bytes as a record holds it:
  // zeros past the end of the file.
  static std::vector<uint8_t> PatternSector(uint64_t k, uint64_t size) {
    std::vector<uint8_t> bytes(512, 0);
    for (uint64_t i = 0; i < 512 && k * 512 + i < size; ++i)
      bytes[i] = testing_support::PatternByte(k * 512 + i);
    return bytes;
  }
  static std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    return all;
  }
  static bool Shows(int row, const std::string& text) {
    return platform::HeadlessHost::Line(row).find(text) != std::string::npos;
  }
  // F1, a name, Enter: a new file opens without a question.
  platform::HeadlessHost& OpenByName(const std::string& name) {
    return host.Key("F1").Pause(5).Type(name).Key("Enter").Pause(5);
  }

 private:
  std::filesystem::path saved_;
};

// A file-size limit for the life of the object, as `ulimit -f` sets one.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

}  // namespace recovery_tests
