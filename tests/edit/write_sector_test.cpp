// WriteSector on real files and mkfs.fat images: the question, its answers,
// the bytes on disk afterwards, and the failures reported with nothing lost.
#include "edit/write_sector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/clock.h"
#include "platform/drives.h"
#include "tests/edit/hostile_media.h"
#include "tests/edit/write_test_fixture.h"
#include "ui/windows.h"

namespace edit_tests {
namespace {

using edit::WriteOutcome;
using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::PatternBytes;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

TEST_F(WriteTest, TheQuestionThenYesWritesOnlyTheChangedBytes) {
  for (const char* yes : {"y", "Y"}) {
    SCOPED_TRACE(yes);
    std::string file = PatternFile("thousand.bin", 1000);
    OpenAt(file, 0);
    sectors::SectorBuffer[5] = 0xA5;
    sectors::SectorBuffer[511] = 0x00;
    edit::SectorWritten = false;
    std::string before = HeadlessHost::ScreenText();
    host.Check([] {
          EXPECT_NE(HeadlessHost::Line(10).find("WRITE the Sector"), std::string::npos);
          EXPECT_EQ(Cells(12, 26, 24), "ARE YOU SURE you want to");
          EXPECT_EQ(Cells(14, 26, 28), "make these changes to sector");
          EXPECT_EQ(Cells(16, 26, 16), "number        0?");
          EXPECT_EQ(Cells(18, 26, 14), "<Y>es or <N>o:");
          EXPECT_EQ(HeadlessHost::Attr(12, 26), Role1);
          EXPECT_EQ(HeadlessHost::Attr(18, 26), Role1);
          EXPECT_EQ(HeadlessHost::Attr(18, 27), Role2);  // Y
          EXPECT_EQ(HeadlessHost::Attr(18, 28), Role1);
          EXPECT_EQ(HeadlessHost::Attr(18, 36), Role2);  // N
          EXPECT_EQ(HeadlessHost::Attr(11, 21), Role2);  // the window
          EXPECT_FALSE(platform::CursorHidden());
          EXPECT_EQ(platform::Video.cursorRow + 1, 18);
          EXPECT_EQ(platform::Video.cursorCol + 1, 41);
        })
        .Key(yes);
    EXPECT_EQ(Write(), WriteOutcome::Written);
    EXPECT_TRUE(edit::SectorWritten);
    EXPECT_EQ(ui::OpenWindowCount(), 0);
    EXPECT_EQ(HeadlessHost::ScreenText(), before);
    EXPECT_TRUE(platform::CursorHidden());
    sectors::CloseTarget();
    std::vector<uint8_t> expected = PatternBytes(1000);
    expected[5] = 0xA5;
    expected[511] = 0x00;
    EXPECT_EQ(ReadBytes(file), expected);
  }
}

// Only a typed Y or y: Shift-F6 (159h) and Alt-2 (179h) carry a Y in their
// low byte and still decline.
TEST_F(WriteTest, EveryOtherAnswerDeclinesAndWritesNothing) {
  std::string file = PatternFile("decline.bin", 2048);
  for (const char* answer :
       {"n", "N", "Esc", "Enter", "Space", "F4", "S-F6", "A-2", "C-y", "A-y"}) {
    SCOPED_TRACE(answer);
    OpenAt(file, 2);
    sectors::SectorBuffer[0] = 0xEE;
    edit::SectorWritten = false;
    host.Key(answer);
    EXPECT_EQ(Write(), WriteOutcome::Declined);
    EXPECT_FALSE(edit::SectorWritten);
    EXPECT_EQ(sectors::SectorBuffer[0], 0xEE);  // the change is kept for more editing
    EXPECT_EQ(ui::OpenWindowCount(), 0);
    sectors::CloseTarget();
    EXPECT_EQ(ReadBytes(file), PatternBytes(2048));
  }
}

// The option is read at every call: a global replacement turns it off
// around each of its writes.
TEST_F(WriteTest, WithoutConfirmWritesNoQuestionComesAndTheFlagCountsAtEachCall) {
  std::string file = PatternFile("noconfirm.bin", 1024);
  OpenAt(file, 1);
  sectors::SectorBuffer[0] = 0x11;
  config::ConfirmWrites = false;
  std::string before = HeadlessHost::ScreenText();
  EXPECT_EQ(Write(), WriteOutcome::Written);
  EXPECT_EQ(HeadlessHost::ScreenText(), before);
  EXPECT_EQ(host.Presents(), 0);  // no window, no wait for an answer
  config::ConfirmWrites = true;
  sectors::SectorBuffer[1] = 0x22;
  host.Check([] { EXPECT_EQ(Cells(12, 26, 24), "ARE YOU SURE you want to"); }).Key("n");
  EXPECT_EQ(Write(), WriteOutcome::Declined);
  sectors::CloseTarget();
  std::vector<uint8_t> expected = PatternBytes(1024);
  expected[512] = 0x11;
  EXPECT_EQ(ReadBytes(file), expected);
}

// The last sector puts back exactly its ValidBytes: a file never grows,
// whatever the buffer holds past its end.
TEST_F(WriteTest, LastSectorsWriteTheirValidBytesAndTheSizeStays) {
  struct Case {
    uint64_t size;
    int32_t sector;
    uint16_t validBytes;
  } cases[] = {{1000, 1, 488}, {1024, 1, 512}, {1, 0, 1}, {513, 1, 1}};
  config::ConfirmWrites = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string file = PatternFile("last" + std::to_string(c.size), c.size);
    OpenAt(file, c.sector);
    EXPECT_EQ(sectors::ValidBytes, c.validBytes);
    sectors::SectorBuffer.fill(0xAB);
    EXPECT_EQ(Write(), WriteOutcome::Written);
    sectors::CloseTarget();
    std::vector<uint8_t> expected = PatternBytes(c.size);
    std::fill(expected.begin() + c.sector * 512, expected.end(), 0xAB);
    EXPECT_EQ(ReadBytes(file), expected);
  }
}

TEST_F(WriteTest, TheQuestionShowsLargeSectorNumbersInFull) {
  std::string file = PatternFile("sparse.bin", 0);
  ASSERT_EQ(truncate(file.c_str(), 70000LL * 512), 0);
  for (bool hex : {false, true}) {
    config::HexValues = hex;
    OpenAt(file, 65537);
    host.Check(
            [hex] { EXPECT_EQ(Cells(16, 26, 16), hex ? "number 00010001?" : "number    65537?"); })
        .Key("n");
    EXPECT_EQ(Write(), WriteOutcome::Declined);
    sectors::CloseTarget();
  }
}

// Sector 8,388,608 starts at 4 GiB: in 32 bits its position would be 0.
TEST_F(WriteTest, ASectorPastFourGibibytesIsWrittenAtItsOwnOffset) {
  std::string file = PatternFile("big.img", 0);
  constexpr int64_t Sectors = 8388608 + 4;
  ASSERT_EQ(truncate(file.c_str(), Sectors * 512), 0);
  config::ConfirmWrites = false;
  OpenAt(file, 8388609);
  sectors::SectorBuffer.fill(0x5A);
  EXPECT_EQ(Write(), WriteOutcome::Written);
  sectors::CloseTarget();
  EXPECT_EQ(std::filesystem::file_size(file), static_cast<uint64_t>(Sectors * 512));
  FILE* f = fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  auto read = [f](int64_t sector) {
    std::vector<uint8_t> bytes(512);
    fseeko(f, sector * 512, SEEK_SET);
    EXPECT_EQ(fread(bytes.data(), 1, 512, f), 512u);
    return bytes;
  };
  EXPECT_EQ(read(8388609), std::vector<uint8_t>(512, 0x5A));
  EXPECT_EQ(read(8388608), std::vector<uint8_t>(512, 0));
  EXPECT_EQ(read(0), std::vector<uint8_t>(512, 0));
  EXPECT_EQ(read(1), std::vector<uint8_t>(512, 0));
  fclose(f);
}

// A file cut short by another program since its sector was read: nothing is
// written (the file keeps its new size), the user hears why, and the
// changes stay in the buffer.
TEST_F(WriteTest, AFileThatShrankIsNotWrittenAndTheChangesStay) {
  std::string file = PatternFile("shrinks.bin", 2048);
  OpenAt(file, 3);
  sectors::SectorBuffer[7] = 0x77;
  ASSERT_EQ(truncate(file.c_str(), 1800), 0);
  host.Key("y");
  ExpectFailureMessage("Sector 3 NOT written: Beyond the end of the file!");
  uint32_t start = platform::MillisecondsNow();
  EXPECT_EQ(Write(), WriteOutcome::Failed);
  EXPECT_GE(platform::MillisecondsNow() - start, 3000u);
  EXPECT_FALSE(edit::SectorWritten);
  EXPECT_EQ(sectors::SectorBuffer[7], 0x77);
  EXPECT_EQ(host.Tones(), std::vector<platform::ToneRecord>(3, BeepTone));
  EXPECT_EQ(ui::OpenWindowCount(), 0);
  sectors::CloseTarget();
  std::vector<uint8_t> expected = PatternBytes(2048);
  expected.resize(1800);
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(WriteTest, AnEmptyFileIsNeverWritten) {
  std::string file = PatternFile("empty.bin", 0);
  ASSERT_EQ(sectors::OpenTargetByName(file), sectors::OpenResult::Opened);
  sectors::ReadSectorData();
  sectors::SectorBuffer.fill(0x31);
  ExpectFailureMessage("Sector 0 NOT written: Beyond the end of the file!");
  EXPECT_EQ(Write(), WriteOutcome::Failed);
  sectors::CloseTarget();
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(WriteTest, ReadOnlyTargetsAreRefusedWithoutAQuestion) {
  std::string file = PatternFile("evidence.bin", 1024);
  OpenAt(file, 0);
  sectors::ReadOnlyTargets = true;
  sectors::SectorBuffer[0] = 0;
  ExpectFailureMessage("Opened read-only (/R): nothing is written!");
  EXPECT_EQ(Write(), WriteOutcome::Failed);
  EXPECT_FALSE(edit::SectorWritten);
  EXPECT_EQ(host.Tones(), std::vector<platform::ToneRecord>(3, BeepTone));
  sectors::CloseTarget();
  EXPECT_EQ(ReadBytes(file), PatternBytes(1024));
}

// Sector 0 of a drive, its boot sector, is written like any other sector,
// after the same question, all 512 bytes by its logical number.
TEST_F(WriteTest, ADriveBootSectorIsWrittenAfterTheSameQuestion) {
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 1440);
  std::vector<uint8_t> expected = ReadBytes(image);
  ScopedEnv drive("DEXLON_DRIVE_A", image);
  OpenAt("A:", 0);
  EXPECT_EQ(sectors::ValidBytes, 512);
  sectors::SectorBuffer[3] = 'D';  // the OEM name
  sectors::SectorBuffer[4] = 'X';
  host.Check([] { EXPECT_EQ(Cells(16, 26, 16), "number        0?"); }).Key("y");
  EXPECT_EQ(Write(), WriteOutcome::Written);
  EXPECT_EQ(sectors::DiskError, 0);
  sectors::CloseTarget();
  expected[3] = 'D';
  expected[4] = 'X';
  EXPECT_EQ(ReadBytes(image), expected);
}

// Failures of the medium itself: the target is unchanged, the message names
// the sector and the cause.
TEST_F(WriteTest, AReadOnlyDriveImageReportsWriteProtection) {
  std::string image = dir / "ro.img";
  testing_support::MakeFatImage(image, 360);
  ASSERT_EQ(chmod(image.c_str(), 0444), 0);  // read-only even for root
  std::vector<uint8_t> original = ReadBytes(image);
  ScopedEnv drive("DEXLON_DRIVE_B", image);
  OpenAt("B:", 5);
  sectors::SectorBuffer.fill(0xFF);
  host.Key("y");
  ExpectFailureMessage("Sector 5 NOT written: Disk write-protected!");
  EXPECT_EQ(Write(), WriteOutcome::Failed);
  EXPECT_EQ(sectors::DiskError, platform::diskerror::WriteProtected);
  EXPECT_FALSE(edit::SectorWritten);
  sectors::CloseTarget();
  EXPECT_EQ(ReadBytes(image), original);
}

// Under a file-size limit (ulimit -f 1: 1024 bytes) a write past the limit
// fails with EFBIG instead of killing the program; below it, writes go on.
TEST_F(WriteTest, AWritePastTheFileSizeLimitFailsAsFileTooLarge) {
  ScopedEnv noJournal("DEXLON_JOURNAL", "off");  // it would meet the limit first
  std::string file = PatternFile("limited.bin", 4096);
  config::ConfirmWrites = false;
  OpenAt(file, 1);
  sectors::SectorBuffer[0] = 0x01;
  {
    FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(edit::WriteSector(), WriteOutcome::Written);  // bytes 512-1023: inside the limit
    sectors::CurrentSector = 3;
    sectors::ReadSectorData();
    sectors::SectorBuffer[0] = 0x03;
    ExpectFailureMessage("Sector 3 NOT written: File too large!");
    EXPECT_EQ(Write(), WriteOutcome::Failed);
  }
  sectors::CloseTarget();
  std::vector<uint8_t> expected = PatternBytes(4096);
  expected[512] = 0x01;
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(WriteTest, AFullFileSystemFailsTheWriteAsDiskFull) {
  FullTmpfs full(dir / "small");
  if (!full.mounted())
    GTEST_SKIP() << "no tmpfs can be mounted here (needs root and the right to mount)";
  config::ConfirmWrites = false;
  OpenAt(full.SparseFile(), 20);
  sectors::SectorBuffer.fill(0x99);
  ExpectFailureMessage("Sector 20 NOT written: Disk full!");
  EXPECT_EQ(Write(), WriteOutcome::Failed);
  sectors::CloseTarget();
  EXPECT_EQ(ReadBytes(full.SparseFile()), std::vector<uint8_t>(64 * 512, 0));
}

}  // namespace
}  // namespace edit_tests
