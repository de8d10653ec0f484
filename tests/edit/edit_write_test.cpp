// Edit mode writing real targets through the whole program: afterwards the
// bytes on disk are compared with what was typed, and a failed write is
// shown while editing goes on and the target stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/edit/edit_screen_fixture.h"
#include "tests/edit/hostile_media.h"

namespace edit_tests {
namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::PatternBytes;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

// Only the typed bytes change and the size stays, the last sectors of a
// 1000-byte and a 1024-byte file included.
TEST_F(EditScreenTest, TypedBytesReachTheFileAndNothingElseChanges) {
  struct Case {
    uint64_t size;
    const char* keys;
    std::vector<std::pair<uint64_t, uint8_t>> changes;
  } cases[] = {
      {1000, "F3 1 2 End A B F4 y", {{0, 0x12}, {511, 0xAB}}},
      {1000, "PgDn F3 1 2 End A B F4 y", {{512, 0x12}, {999, 0xAB}}},
      {1024, "PgDn F3 c d End e f F4 y", {{512, 0xCD}, {1023, 0xEF}}},
      {1024, "F3 Tab H i Down Tab 0 1 F4 y", {{0, 'H'}, {1, 'i'}, {26, 0x01}}},
      // Two writes in one visit of edit mode are two entries: the second
      // writes the first change again with the new one.
      {1024, "F3 5 5 F4 y F3 Right Right 6 6 F4 y", {{0, 0x55}, {1, 0x66}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    testing_support::ResetProgramState();
    std::string file = PatternFile("typed.bin", c.size);
    HeadlessHost h;
    h.Keys(c.keys).Check([] { EXPECT_EQ(Cells(2, 64, 6), " Read "); }).Keys("Esc y");
    testing_support::RunProgram(h, {file});
    EXPECT_TRUE(h.ScriptDone());
    std::vector<uint8_t> expected = PatternBytes(c.size);
    for (const auto& [offset, byte] : c.changes) expected[offset] = byte;
    EXPECT_EQ(ReadBytes(file), expected);
  }
}

TEST_F(EditScreenTest, ASectorPastFourGibibytesOfASparseFileIsWrittenThere) {
  std::string file = PatternFile("sparse.img", 0);
  constexpr int64_t Sectors = 8388610;
  ASSERT_EQ(truncate(file.c_str(), Sectors * 512), 0);
  host.Keys("End F3 C D F4 y").Check([] { EXPECT_EQ(sectors::CurrentSector, 8388609); });
  host.Keys("Esc y");
  Run({file});
  EXPECT_EQ(std::filesystem::file_size(file), static_cast<uint64_t>(Sectors * 512));
  FILE* f = fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<uint8_t> first(512), last(512);
  ASSERT_EQ(fread(first.data(), 1, 512, f), 512u);
  ASSERT_EQ(fseeko(f, 8388609LL * 512, SEEK_SET), 0);
  ASSERT_EQ(fread(last.data(), 1, 512, f), 512u);
  fclose(f);
  EXPECT_EQ(first, std::vector<uint8_t>(512, 0));
  std::vector<uint8_t> expected(512, 0);
  expected[0] = 0xCD;
  EXPECT_EQ(last, expected);
}

TEST_F(EditScreenTest, TheBootSectorOfAnImageMappedAsADriveIsEdited) {
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 1440);
  std::vector<uint8_t> expected = ReadBytes(image);
  ScopedEnv drive("DEXLON_DRIVE_A", image);
  host.Keys("F3 Right Right Right Right Right Right 4 4 F4")
      .Check([] { EXPECT_EQ(Cells(16, 26, 16), "number        0?"); })
      .Keys("y Esc y");
  Run({"A:"});
  expected[3] = 0x44;  // the first byte of the OEM name
  EXPECT_EQ(ReadBytes(image), expected);
}

// The failure is shown naming the sector and its cause; then edit mode goes
// on with the change still there, and Esc leaves the target as it was.
void ExpectFailedWriteKeepsEditing(HeadlessHost& host, const std::string& message) {
  host.Keys("F3 F F F4 y")
      .Check([message] {
        EXPECT_NE(HeadlessHost::Line(12).find(message), std::string::npos)
            << HeadlessHost::Line(12);
      })
      .Pause(3500)
      .Check([] {
        EXPECT_EQ(Cells(2, 64, 6), " Edit ");
        EXPECT_EQ(sectors::SectorBuffer[0], 0xFF);
        EXPECT_EQ(ByteAttrs(0), Three(Changed));
        EXPECT_EQ(HardwareCursor(), OnHigh(1));
        EXPECT_FALSE(edit::SectorWritten);
      })
      .Keys("Esc Esc y");
}

TEST_F(EditScreenTest, AReadOnlyImageMappedAsADriveIsReportedAndUnchanged) {
  std::string image = dir / "ro.img";
  testing_support::MakeFatImage(image, 1440);
  ASSERT_EQ(chmod(image.c_str(), 0444), 0);
  std::vector<uint8_t> original = ReadBytes(image);
  ScopedEnv drive("DEXLON_DRIVE_A", image);
  ExpectFailedWriteKeepsEditing(host, "Sector 0 NOT written: Disk write-protected!");
  Run({"A:"});
  EXPECT_EQ(ReadBytes(image), original);
}

TEST_F(EditScreenTest, AFileUnderAFileSizeLimitIsReportedAndUnchanged) {
  ScopedEnv noJournal("DEXLON_JOURNAL", "off");  // it would meet the limit first
  std::string file = PatternFile("limited.bin", 4096);
  host.Keys("PgDn PgDn PgDn");
  ExpectFailedWriteKeepsEditing(host, "Sector 3 NOT written: File too large!");
  {
    FileSizeLimit limit(1024);  // ulimit -f 1
    ASSERT_TRUE(limit.active());
    Run({file});
  }
  EXPECT_EQ(ReadBytes(file), PatternBytes(4096));
}

TEST_F(EditScreenTest, AFileOnAFullFileSystemIsReportedAndUnchanged) {
  FullTmpfs full(dir / "small");
  if (!full.mounted())
    GTEST_SKIP() << "no tmpfs can be mounted here (needs root and the right to mount)";
  host.Keys("PgDn PgDn");
  ExpectFailedWriteKeepsEditing(host, "Sector 2 NOT written: Disk full!");
  Run({full.SparseFile()});
  EXPECT_EQ(ReadBytes(full.SparseFile()), std::vector<uint8_t>(64 * 512, 0));
}

}  // namespace
}  // namespace edit_tests
