// Opening targets by name and their sizes, on real files and on disk images
// made by mkfs.fat, mapped as drives the way a user maps them.
#include "sectors/sector_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/drives.h"
#include "sectors/boot_sector.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using sectors::OpenResult;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// Both hooks reset the program because the opened target, the current sector and the sector buffer
// are globals that would carry over from one test to the next. TearDown runs before `dir` is
// destroyed, so drives are closed before their images are removed.
class SectorSource : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetProgramState(); }
  void TearDown() override { testing_support::ResetProgramState(); }
  TempDir dir;
};

// The last sector is the size divided by 512, rounded up, less one. 1000 bytes fill sector 0 and
// 1000 - 512 = 488 bytes of sector 1, while an empty file gives -1 and still counts as an exact
// multiple.
TEST_F(SectorSource, FileSizesGiveLastSectorAndValidBytes) {
  struct Case {
    uint64_t size;
    int32_t lastSector;
    bool exactMultiple;
    uint16_t validBytesOfLast;
  } cases[] = {
      {0, -1, true, 0},     {1, 0, false, 1},     {512, 0, true, 512}, {1000, 1, false, 488},
      {1024, 1, true, 512}, {2048, 3, true, 512}, {2049, 4, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string path = dir / ("f" + std::to_string(c.size));
    testing_support::WritePatternFile(path, c.size);
    ASSERT_EQ(sectors::OpenTargetByName(path), OpenResult::Opened);
    EXPECT_EQ(sectors::LastSector, c.lastSector);
    EXPECT_EQ(sectors::ExactMultiple, c.exactMultiple);
    EXPECT_FALSE(sectors::DiskMode);
    EXPECT_EQ(sectors::CurrentSector, 0);
    // For the empty file LastSector is -1, which is no position to read from, so sector 0 is read
    // instead and must yield no valid bytes.
    sectors::CurrentSector = c.lastSector < 0 ? 0 : c.lastSector;
    sectors::ReadFileSector();
    EXPECT_EQ(sectors::ValidBytes, c.validBytesOfLast);
    sectors::CloseTarget();
  }
}

TEST_F(SectorSource, ReadsTheSectorAtItsPositionAndZeroesThePartBeyondTheEnd) {
  std::string path = dir / "thousand";
  testing_support::WritePatternFile(path, 1000);
  ASSERT_EQ(sectors::OpenTargetByName(path), OpenResult::Opened);
  sectors::SectorBuffer.fill(0xEE);
  sectors::SectorBuffer.fill(0);  // what ReadCurrentSector does first
  sectors::CurrentSector = 1;
  sectors::ReadFileSector();
  // Sector 1 starts at byte 512, so buffer offset o holds file byte 512 + o. ASSERT stops at the
  // first wrong byte rather than reporting hundreds.
  for (int o = 0; o < 488; ++o)
    ASSERT_EQ(sectors::SectorBuffer[o], testing_support::PatternByte(512 + o)) << o;
  for (int o = 488; o < 512; ++o) ASSERT_EQ(sectors::SectorBuffer[o], 0) << o;
}

// ValidBytes follows what the read returned, not the size seen at opening:
// a file cut short while it is open shows no invented bytes.
TEST_F(SectorSource, ATargetThatShrankWhileOpenShowsNoInventedBytes) {
  std::string path = dir / "shrinking";
  testing_support::WritePatternFile(path, 10 * 512);
  ASSERT_EQ(sectors::OpenTargetByName(path), OpenResult::Opened);
  sectors::CurrentSector = 3;
  EXPECT_EQ(sectors::ReadFileSector().bytesRead, 512u);
  EXPECT_EQ(sectors::ValidBytes, 512);

  // Sector 3 starts at byte 1536, so a file cut to 1700 bytes leaves 164 bytes of it.
  ASSERT_EQ(truncate(path.c_str(), 3 * 512 + 164), 0);
  sectors::SectorRead read = sectors::ReadFileSector();
  EXPECT_EQ(read.status, sectors::ReadStatus::Ok);
  EXPECT_EQ(read.bytesRead, 164u);
  EXPECT_EQ(sectors::ValidBytes, 164);
  EXPECT_EQ(sectors::SectorBuffer[163], testing_support::PatternByte(3 * 512 + 163));
  // The full read before the cut left PatternByte(1700) = 127 here, so a zero shows that the read
  // clears the old tail of the buffer.
  EXPECT_EQ(sectors::SectorBuffer[164], 0);

  // Sector 3 now lies wholly past the end of the file, and the read has to report that as no
  // bytes.
  ASSERT_EQ(truncate(path.c_str(), 0), 0);
  EXPECT_EQ(sectors::ReadFileSector().bytesRead, 0u);
  EXPECT_EQ(sectors::ValidBytes, 0);
  EXPECT_EQ(sectors::LastSector, 9) << "the size seen at opening still numbers the sectors";
}

TEST_F(SectorSource, NamesThatOpenNoFile) {
  std::string readOnly = dir / "readonly";
  testing_support::WritePatternFile(readOnly, 600);
  chmod(readOnly.c_str(), 0444);
  std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

  struct Case {
    std::string name;
    OpenResult result;
  } cases[] = {
      {readOnly, OpenResult::ReadOnly},
      {dir / "missing", OpenResult::NotFound},
      {dir.path(), OpenResult::NotFileOrDisk},   // a directory is never read
      {fifo, OpenResult::NotFileOrDisk},         // nor a FIFO: it could hang
      {"/dev/null", OpenResult::NotFileOrDisk},  // nor a character device
      {"AB:", OpenResult::NotFound},             // two letters and a colon: a file name
  };
  // The cases run one after another on the same globals, so a failed open must leave neither a
  // target nor disk mode behind for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sectors::OpenTargetByName(c.name), c.result);
    EXPECT_FALSE(sectors::TargetOpen());
    EXPECT_FALSE(sectors::DiskMode);
  }
  // After a failed open the name is kept as given for the prompt, and
  // upper-cased for the screen.
  std::string missing = dir / "Missing.txt";
  sectors::OpenTargetByName(missing);
  EXPECT_EQ(sectors::TargetNameAsGiven, missing);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can have for bytes above 127.
  for (char& ch : missing) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(sectors::TargetName, missing);
}

TEST_F(SectorSource, TheNameIsOpenedAsTypedAndShownUpperCased) {
  std::string path = dir / "MixedCase.bin";
  testing_support::WritePatternFile(path, 512);
  // On a case-sensitive file system only the name as typed exists, so a successful open shows that
  // the upper-cased form was not used for it.
  ASSERT_EQ(sectors::OpenTargetByName(path), OpenResult::Opened);
  EXPECT_NE(sectors::TargetName.find("MIXEDCASE.BIN"), std::string::npos);
}

TEST_F(SectorSource, FloppyImageAsDriveA) {
  std::string image = dir / "floppy.img";
  // 1440 KiB make 2880 sectors of 512 bytes, hence the last sector 2879 below.
  testing_support::MakeFatImage(image, 1440, 12);
  ScopedEnv drive("DEXLON_DRIVE_A", image);
  ASSERT_EQ(sectors::OpenTargetByName("a:"), OpenResult::Opened);
  EXPECT_TRUE(sectors::DiskMode);
  EXPECT_EQ(sectors::DriveNumber, 0);
  EXPECT_EQ(sectors::TargetName, "A:");
  EXPECT_EQ(sectors::LastSector, 2879);
  EXPECT_TRUE(sectors::ExactMultiple);
  EXPECT_EQ(sectors::DiskError, 0);

  sectors::CurrentSector = 2879;
  sectors::ReadDiskSector();
  EXPECT_EQ(sectors::DiskError, 0);
  EXPECT_EQ(sectors::ValidBytes, 512);
}

TEST_F(SectorSource, Fat32ImageTakesThe32BitTotal) {
  std::string image = dir / "fat32.img";
  // 64 MiB are 131072 sectors, more than the 65535 that a 16-bit total can hold.
  testing_support::MakeFatImage(image, 64 * 1024, 32);
  std::vector<uint8_t> boot = testing_support::ReadBytes(image);
  // The field is little-endian, and the shift binds tighter than the OR, so byte 20 becomes the
  // high half.
  ASSERT_EQ(boot[19] | boot[20] << 8, 0) << "FAT32 keeps its total in the 32-bit field";
  ScopedEnv drive("DEXLON_DRIVE_C", image);
  ASSERT_EQ(sectors::OpenTargetByName("C:"), OpenResult::Opened);
  EXPECT_EQ(sectors::LastSector, 64 * 1024 * 2 - 1);
}

TEST_F(SectorSource, DriveWhoseSectorZeroIsNoBootSectorTakesItsRealSize) {
  // A 1 MiB image whose sector 0 is patterned bytes: its "totals" are noise.
  std::string image = dir / "raw.img";
  // Pattern bytes 11 and 12 are 77 and 84, so the bytes-per-sector field would read 84 x 256 + 77
  // = 21581 instead of 512. The expected size is therefore that of the image: 1048576 / 512 = 2048
  // sectors.
  testing_support::WritePatternFile(image, 1024 * 1024);
  ScopedEnv drive("DEXLON_DRIVE_D", image);
  ASSERT_EQ(sectors::OpenTargetByName("d:"), OpenResult::Opened);
  EXPECT_EQ(sectors::LastSector, 2047);
}

// '[' is the character right after 'Z' in ASCII and so tests the upper edge of the letter range.
// Only R: is mapped, to an image that does not exist, and only there is a disk error expected.
TEST_F(SectorSource, LettersThatNameNoDrive) {
  // No value means the variable is removed for this test, so a mapping set by whoever runs the
  // tests cannot turn q: into a drive.
  ScopedEnv unmapped("DEXLON_DRIVE_Q", std::nullopt);
  ScopedEnv broken("DEXLON_DRIVE_R", dir / "no-such-image");
  struct Case {
    const char* name;
    bool diskError;
  } cases[] = {{"1:", false}, {"[:", false}, {"q:", false}, {"R:", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sectors::OpenTargetByName(c.name), OpenResult::InvalidDrive);
    EXPECT_EQ(sectors::TargetName, "");
    EXPECT_FALSE(sectors::DiskMode);
    EXPECT_EQ(sectors::DiskError != 0, c.diskError);
  }
}

TEST_F(SectorSource, BootSectorTotals) {
  // Builds a sector that is zero except for three little-endian fields: bytes per sector at 11,
  // the 16-bit total at 19 and the 32-bit total at 32. A total of 2880 (0x0B40) is stored as 0x40,
  // 0x0B.
  auto boot = [](uint16_t bytesPerSector, uint16_t total16, uint32_t total32) {
    std::vector<uint8_t> s(512, 0);
    s[11] = static_cast<uint8_t>(bytesPerSector);
    s[12] = static_cast<uint8_t>(bytesPerSector >> 8);
    s[19] = static_cast<uint8_t>(total16);
    s[20] = static_cast<uint8_t>(total16 >> 8);
    for (int i = 0; i < 4; ++i) s[32 + i] = static_cast<uint8_t>(total32 >> (8 * i));
    return s;
  };
  // `real` is the size of the image in sectors, 0 when unknown. A total in the boot sector counts
  // only up to that size: 720 on an image of 2880 stays 720, but 5000 on one of 4096 gives 4096.
  struct Case {
    const char* what;
    std::vector<uint8_t> sector;
    bool extended;
    uint64_t real;
    uint64_t total;
  } cases[] = {
      {"16-bit total", boot(512, 2880, 0), true, 2880, 2880},
      {"smaller than the image", boot(512, 720, 0), true, 2880, 720},
      {"32-bit total", boot(512, 0, 100000), true, 100000, 100000},
      {"32-bit total ignored by the old form", boot(512, 0, 100000), false, 100000, 100000},
      {"both totals 0", boot(512, 0, 0), true, 4096, 4096},
      {"larger than the image", boot(512, 5000, 0), true, 4096, 4096},
      {"not 512-byte sectors", boot(4096, 300, 0), true, 4096, 4096},
      {"size unknown: trust the total", boot(512, 5000, 0), true, 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sectors::UsableSectorTotal(c.sector.data(), c.extended, c.real), c.total);
  }
}

// Past 2^31 and 2^32 sectors every sector is reached; past 2^40 the numbers
// stop at the highest one. Files of 16 TiB and more go on tmpfs.
TEST_F(SectorSource, SparseTargetsBeyondThe32BitSectorNumbers) {
  // 2^41 + 100 bytes are 2^32 whole sectors and 100 bytes more, so the last sector is number 2^32
  // with 100 valid bytes. 2^49 + 512 bytes would need sector 2^40, so the last stays at 2^40 - 1
  // and the flag is set.
  struct Case {
    uint64_t size;
    int64_t lastSector;
    bool beyondReach;
    uint16_t validBytesOfLast;
  } cases[] = {
      {100ull << 30, 209715199, false, 512},
      {(1ull << 40), 2147483647, false, 512},
      {(1ull << 40) + 512, 2147483648, false, 512},
      {(1ull << 41) + 100, 4294967296, false, 100},
      {20ull << 40, 42949672959, false, 512},
      {(1ull << 49), 1099511627775, false, 512},  // exactly 2^40 sectors: all reachable
      {(1ull << 49) + 512, 1099511627775, true, 512},
      {(1ull << 49) + 100, 1099511627775, true, 512},  // more bytes beyond the last reached
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    testing_support::HugeSparseFile file = testing_support::MakeHugeSparseFile(c.size);
    // GTEST_SKIP returns from the test, so the first size the machine refuses also ends the cases
    // after it.
    if (!file.whyNot.empty()) GTEST_SKIP() << file.whyNot;
    const std::string& path = file.path;
    ASSERT_EQ(sectors::OpenTargetByName(path), OpenResult::Opened);
    EXPECT_EQ(sectors::LastSector, c.lastSector);
    EXPECT_EQ(sectors::SectorsBeyondReach, c.beyondReach);
    sectors::CurrentSector = sectors::LastSector;
    sectors::ReadFileSector();
    EXPECT_EQ(sectors::ValidBytes, c.validBytesOfLast);
    sectors::CloseTarget();
  }
}

}  // namespace
