// The configuration block is a file format: these tests read its bytes back
// from the built executable and check them against the layout, written out
// here independently of the code that builds the block.
#include "config/config_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/elf_sections.h"

namespace {

// Finds the section through the ELF headers and reads it at its file offset. Without the variable
// or the section it records a failure and returns an empty vector, so callers must check the size
// before slicing.
std::vector<uint8_t> SectionBytesOfExecutable() {
  const char* bin = std::getenv("DEXLON_TEST_BIN");
  if (!bin) {
    ADD_FAILURE() << "DEXLON_TEST_BIN is not set";
    return {};
  }
  platform::ElfSection section;
  if (!platform::FindElfSection(bin, ".dexlon_config", section)) {
    ADD_FAILURE() << "no .dexlon_config section in " << bin;
    return {};
  }
  std::vector<uint8_t> bytes(section.size);
  std::ifstream in(bin, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(section.fileOffset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read fails the test but still returns the full size, the unread tail being zeros.
  EXPECT_EQ(static_cast<uint64_t>(in.gcount()), section.size);
  return bytes;
}

// Does no bounds check: at + count must not pass the end of bytes.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t at, size_t count) {
  return std::vector<uint8_t>(bytes.begin() + static_cast<long>(at),
                              bytes.begin() + static_cast<long>(at + count));
}

TEST(ConfigBlock, ExecutableHoldsTheBlockInItsOwnSection) {
  std::vector<uint8_t> block = SectionBytesOfExecutable();
  // Must be fatal, as the slices below would run past a shorter vector. The record starts at 485
  // and its 17 bytes checked here end at 502; three more make 505.
  ASSERT_GE(block.size(), 505u) << "the block and the three bytes the record runs into";

  EXPECT_EQ(Slice(block, 0, 2), (std::vector<uint8_t>{0, 0}));

  const char* labels[15] = {
      "Confirm Disk/File Writes?",  "Exit without Confirmation?", "Display Values in Hex?",
      "International Characters?",  "Filename Display",           "Sector # / Dialog Boxes",
      "Heading / Odd Bytes",        "Even Bytes / Main Window",   "Mode \"Wait\" Message",
      "Bytes Changed in Edit mode", "Border Color (CGA)",         "Bytes Found by Search",
      "Help Windows Border/Normal", "Help Windows Bright Text",   "Cursor in Edit mode (**)"};
  // The slots are 28 bytes apart: 0x002 + 28 = 0x01E, and the last, 0x18A, ends at 0x1A6, where
  // the colour table begins.
  const size_t labelOffsets[15] = {0x002, 0x01E, 0x03A, 0x056, 0x072, 0x08E, 0x0AA, 0x0C6,
                                   0x0E2, 0x0FE, 0x11A, 0x136, 0x152, 0x16E, 0x18A};
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE(labels[k]);
    std::string text = labels[k];
    // A slot is a length byte, the text, then zeros: 1 + 25 + 2 for the first label. A label can
    // thus have at most 27 characters.
    std::vector<uint8_t> expected(28, 0);
    expected[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), expected.begin() + 1);
    EXPECT_EQ(Slice(block, labelOffsets[k], 28), expected);
  }
  EXPECT_EQ(block[0x0E2], 19) << "Mode \"Wait\" Message is 19 characters";

  // Eleven role attributes and a zero byte; the monochrome table follows directly, at 0x1A6 + 12 =
  // 0x1B2.
  EXPECT_EQ(Slice(block, 0x1A6, 12), (std::vector<uint8_t>{0x4F, 0x4E, 0x1F, 0x1E, 0x2F, 0x1D, 0x01,
                                                           0x9A, 0x1B, 0x1E, 0x4F, 0x00}));
  EXPECT_EQ(Slice(block, 0x1B2, 12), (std::vector<uint8_t>{0x0F, 0x07, 0x07, 0x0F, 0x07, 0x70, 0x00,
                                                           0x8F, 0x07, 0x0F, 0x70, 0x00}));

  std::string marker = "Do NOT change the following data area!";
  // The marker is stored like a label, length first, but without padding: 0x1BE + 1 + 38 = 0x1E5,
  // the first byte of the record.
  std::vector<uint8_t> expectedMarker{38};
  expectedMarker.insert(expectedMarker.end(), marker.begin(), marker.end());
  EXPECT_EQ(Slice(block, 0x1BE, 39), expectedMarker);

  // The option bytes come first; from offset 5 the record repeats the twelve bytes of the colour
  // table at 0x1A6.
  EXPECT_EQ(Slice(block, 0x1E5, 17),
            (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x00, 0x4F, 0x4E, 0x1F, 0x1E, 0x2F, 0x1D,
                                  0x01, 0x9A, 0x1B, 0x1E, 0x4F, 0x00}));
}

TEST(ConfigBlock, MemoryHoldsWhatTheFileHolds) {
  std::vector<uint8_t> file = SectionBytesOfExecutable();
  ASSERT_GE(file.size(), 505u);
  // The test program is linked from the same sources as the executable.
  const auto& initial = config::InitialConfigBlock();
  EXPECT_EQ(Slice(file, 0, 505), std::vector<uint8_t>(initial.begin(), initial.end()));
  // The record is a view into the block at 485 (0x1E5), not a copy, so writing through the pointer
  // changes the block itself.
  EXPECT_EQ(config::ConfigRecord(), config::ConfigBlock.data() + 485);
}

TEST(ConfigBlock, CopyOptionsTakesAnyNonZeroByteAsOn) {
  config::ResetConfig();
  config::CopyOptions();
  EXPECT_TRUE(config::ConfirmWrites);
  EXPECT_FALSE(config::ExitWithoutConfirm);
  EXPECT_FALSE(config::HexValues);
  EXPECT_FALSE(config::InternationalChars);

  uint8_t* record = config::ConfigRecord();
  // Each option is flipped from its default, so a flag left uncopied would fail. The values 2 and
  // 0x80 would catch a comparison with 1 or a test of the lowest bit.
  record[0] = 0;
  record[1] = 2;
  record[2] = 0x80;
  record[3] = 1;
  config::CopyOptions();
  EXPECT_FALSE(config::ConfirmWrites);
  EXPECT_TRUE(config::ExitWithoutConfirm);
  EXPECT_TRUE(config::HexValues);
  EXPECT_TRUE(config::InternationalChars);
  // The record is global, so the changed option bytes must not stay for later tests.
  config::ResetConfig();
}

TEST(ConfigBlock, LabelsReadBackFromTheBlock) {
  config::ResetConfig();
  // Labels count from 1: label n is at 2 + 28 * (n - 1), which puts label 9 at 0x0E2. The first
  // and last slots are read too, to catch an index off by one.
  EXPECT_EQ(config::ConfigLabel(1), "Confirm Disk/File Writes?");
  EXPECT_EQ(config::ConfigLabel(9), "Mode \"Wait\" Message");
  EXPECT_EQ(config::ConfigLabel(15), "Cursor in Edit mode (**)");
}

}  // namespace
