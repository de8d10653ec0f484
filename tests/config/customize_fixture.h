// The fixture of the customization screen's tests: DEXLON always names a
// copy of the built executable in the test's own directory, so no test can
// rewrite the test binary or the build's dexlon. Helpers read and set the
// copy's record where the executable's section headers say it lies.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/elf_sections.h"
#include "tests/support/editor_test.h"

namespace customize_testing {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::RunInChild;

// The record's place in the block, from the layout (not from the code).
constexpr uint64_t RecordInSection = 485;
constexpr size_t RecordBytes = 20;

// The factory colour and monochrome tables, by role 1-11.
const std::vector<uint8_t> FactoryColours = {0x4F, 0x4E, 0x1F, 0x1E, 0x2F, 0x1D,
                                             0x01, 0x9A, 0x1B, 0x1E, 0x4F};
const std::vector<uint8_t> FactoryMono = {0x0F, 0x07, 0x07, 0x0F, 0x07, 0x70,
                                          0x00, 0x8F, 0x07, 0x0F, 0x70};

// Long enough for the "Cannot find or open" message (two 2-second pauses)
// or an error window (5 seconds) to end by itself.
constexpr unsigned MessageTime = 4500;
constexpr unsigned ErrorTime = 5500;

inline std::string BuiltExecutable() {
  const char* bin = std::getenv("DEXLON_TEST_BIN");
  return bin ? bin : "";
}

// The file offset of the record in an executable, or nullopt.
inline std::optional<uint64_t> RecordOffsetOf(const std::string& path) {
  platform::ElfSection section;
  if (!platform::FindElfSection(path, ".dexlon_config", section)) return std::nullopt;
  return section.fileOffset + RecordInSection;
}

inline std::vector<uint8_t> RecordOf(const std::string& path) {
  auto offset = RecordOffsetOf(path);
  if (!offset) return {};
  std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
  if (bytes.size() < *offset + RecordBytes) return {};
  return std::vector<uint8_t>(bytes.begin() + static_cast<long>(*offset),
                              bytes.begin() + static_cast<long>(*offset + RecordBytes));
}

inline void SetRecordOf(const std::string& path, const std::vector<uint8_t>& record) {
  auto offset = RecordOffsetOf(path);
  ASSERT_TRUE(offset) << path;
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(*offset));
  file.write(reinterpret_cast<const char*>(record.data()),
             static_cast<std::streamsize>(record.size()));
  ASSERT_TRUE(file.good());
}

// The byte positions at which two files differ (and whether their sizes do).
inline std::vector<uint64_t> DifferingBytes(const std::vector<uint8_t>& a,
                                            const std::vector<uint8_t>& b) {
  std::vector<uint64_t> at;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

// Temporary files a save left in a directory.
inline std::vector<std::string> LeftoverTemporaries(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().filename().string().find(".dexlon-save-") != std::string::npos)
      found.push_back(entry.path().string());
  return found;
}

class CustomizeTest : public testing_support::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_FALSE(BuiltExecutable().empty()) << "DEXLON_TEST_BIN is not set";
    copy = dir / "dexlon";
    std::filesystem::copy_file(BuiltExecutable(), copy);
    original = testing_support::ReadBytes(copy);
    ASSERT_TRUE(RecordOffsetOf(copy));
  }

  // Takes the copy's bytes as they are now for ChangedBytes.
  void Remember() { original = testing_support::ReadBytes(copy); }

  // Where the copy's bytes now differ from those remembered.
  std::vector<uint64_t> ChangedBytes() const {
    std::vector<uint8_t> now = testing_support::ReadBytes(copy);
    EXPECT_EQ(now.size(), original.size());
    return DifferingBytes(original, now);
  }
  // The record's byte positions in the copy, for comparing with ChangedBytes.
  std::vector<uint64_t> RecordPositions(std::initializer_list<int> bytes) const {
    std::vector<uint64_t> at;
    for (int b : bytes) at.push_back(*RecordOffsetOf(copy) + static_cast<uint64_t>(b));
    return at;
  }

  std::string copy;
  std::vector<uint8_t> original;
  testing_support::ScopedEnv dexlonVariable{"DEXLON", std::nullopt};
};

// The copy named by DEXLON for the life of the test (set after SetUp).
class CustomizeCopyTest : public CustomizeTest {
 protected:
  void SetUp() override {
    CustomizeTest::SetUp();
    setenv("DEXLON", copy.c_str(), 1);
  }
};

}  // namespace customize_testing
