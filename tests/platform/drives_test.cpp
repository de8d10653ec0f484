/*
 * Checks sector reads and writes on disk images that environment variables map to drive letters.
 * The fixture maps A: to a new image, and tests that need a second letter map B: themselves.
 * Access goes by drive number and sector, and the outcome is compared with the bytes or the size
 * of the image file. Open drives outlive a single call, so they are closed before and after each
 * fixture test. The last test needs no drive: it tries the underlying open directly, in a child
 * process.
 */
#include "platform/drives.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/posix_io.h"
#include "tests/support/fixtures.h"

namespace {

namespace diskerror = platform::diskerror;
using testing_support::TempDir;

constexpr int DriveA = 0;

// Each test maps the drive letters it uses and leaves none behind.
struct Drives : ::testing::Test {
  TempDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and this one uses
  // dir.
  std::string image = dir / "floppy.img";
  void SetUp() override {
    // Drops any drive an earlier test left open, before the letter is mapped to the new image.
    platform::CloseDrives();
    testing_support::MakeFatImage(image, 1440);
    setenv("DEXLON_DRIVE_A", image.c_str(), 1);
  }
  void TearDown() override {
    platform::CloseDrives();
    unsetenv("DEXLON_DRIVE_A");
    unsetenv("DEXLON_DRIVE_B");
  }
  // The 0xEE filling shows up a read that reports success without filling the buffer. A failed
  // read is recorded, but the buffer is still returned.
  std::vector<uint8_t> Sector(uint32_t n) {
    std::vector<uint8_t> sector(platform::SectorSize, 0xEE);
    EXPECT_EQ(platform::AbsoluteDiskRead(DriveA, n, sector.data()), 0) << "sector " << n;
    return sector;
  }
};

TEST_F(Drives, MappedImageReadsItsBootSector) {
  EXPECT_TRUE(platform::DriveKnown(DriveA));
  std::vector<uint8_t> boot = Sector(0);
  EXPECT_EQ(boot[510], 0x55);
  EXPECT_EQ(boot[511], 0xAA);
  // The boot sector's own count, low byte first: 0x40 and 0x0B make 0x0B40, which is 2880 sectors
  // of 512 bytes, or 1440 KB.
  EXPECT_EQ(boot[19] | boot[20] << 8, 2880);
  EXPECT_EQ(platform::DriveSectorCount(DriveA), 2880u);
  std::vector<uint8_t> bytes = testing_support::ReadBytes(image);
  // Sectors count from 0, so 2879 is the last one and must equal the final 512 bytes of the file.
  std::vector<uint8_t> last = Sector(2879);
  EXPECT_TRUE(std::equal(last.begin(), last.end(), bytes.end() - 512));
}

TEST_F(Drives, IdentityIsTheImagesBeforeAndAfterOpening) {
  // This local hides the fixture's member of the same name, so the path is built again from dir.
  const platform::FileIdentity image = platform::IdentityOfName(dir / "floppy.img");
  EXPECT_TRUE(platform::SameFile(platform::DriveIdentity(DriveA), image));
  Sector(0);  // opens the drive
  EXPECT_TRUE(platform::SameFile(platform::DriveIdentity(DriveA), image));
  EXPECT_FALSE(platform::DriveIdentity(1).known) << "B: is not mapped";
}

TEST_F(Drives, UnmappedLettersAreUnknown) {
  unsetenv("DEXLON_DRIVE_B");
  EXPECT_FALSE(platform::DriveKnown(1));
  // Valid drive numbers run from 0 for A: to 25 for Z:, so -1 and 26 lie just outside on either
  // side.
  EXPECT_FALSE(platform::DriveKnown(-1));
  EXPECT_FALSE(platform::DriveKnown(26));
  // A variable that is set but empty counts as no mapping at all.
  setenv("DEXLON_DRIVE_B", "", 1);
  EXPECT_FALSE(platform::DriveKnown(1));
  uint8_t sector[platform::SectorSize];
  EXPECT_EQ(platform::AbsoluteDiskRead(1, 0, sector), diskerror::UnknownUnit);
  EXPECT_EQ(platform::DriveSectorCount(1), 0u);
}

TEST_F(Drives, PastTheEndIsSectorNotFoundAndNeverGrowsTheImage) {
  std::vector<uint8_t> sector(platform::SectorSize, 0x42);
  EXPECT_EQ(platform::AbsoluteDiskRead(DriveA, 2880, sector.data()), diskerror::SectorNotFound);
  // The largest sector number: multiplied by 512 it no longer fits 32 bits, and it must still be
  // recognised as past the end.
  EXPECT_EQ(platform::AbsoluteDiskRead(DriveA, 0xFFFFFFFFu, sector.data()),
            diskerror::SectorNotFound);
  EXPECT_EQ(platform::AbsoluteDiskWrite(DriveA, 2880, sector.data()), diskerror::SectorNotFound);
  // Writing past the end of a regular file would normally extend it, so the size proves that the
  // write was refused beforehand.
  EXPECT_EQ(std::filesystem::file_size(image), 2880u * 512);
}

TEST_F(Drives, WriteThenReadRoundTrip) {
  std::vector<uint8_t> sector(platform::SectorSize);
  for (int i = 0; i < platform::SectorSize; ++i) sector[i] = testing_support::PatternByte(i + 77);
  ASSERT_EQ(platform::AbsoluteDiskWrite(DriveA, 100, sector.data()), 0);
  EXPECT_EQ(Sector(100), sector);
  // Closed first, so that the file is read without the drive still holding it open.
  platform::CloseDrives();
  std::vector<uint8_t> bytes = testing_support::ReadBytes(image);
  ASSERT_EQ(bytes.size(), 2880u * 512);
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), bytes.begin() + 100 * 512));
  EXPECT_EQ(bytes[99 * 512 + 511], 0);  // the neighbours are untouched
  EXPECT_EQ(bytes[101 * 512], 0);
}

TEST_F(Drives, ReadOnlyImageReadsButAnswersWritesWithWriteProtect) {
  chmod(image.c_str(), 0444);  // read-only even for root
  std::vector<uint8_t> before = testing_support::ReadBytes(image);
  // This read opens the drive, so the writes below meet one that is already in use.
  EXPECT_EQ(Sector(0)[510], 0x55);
  std::vector<uint8_t> sector(platform::SectorSize, 0xFF);
  EXPECT_EQ(platform::AbsoluteDiskWrite(DriveA, 0, sector.data()), diskerror::WriteProtected);
  EXPECT_EQ(platform::AbsoluteDiskWrite(DriveA, 5, sector.data()), diskerror::WriteProtected);
  platform::CloseDrives();
  EXPECT_EQ(testing_support::ReadBytes(image), before);
}

TEST_F(Drives, MappingThatCannotBeOpenedIsNotReady) {
  // An alarm that goes off ends the process, so an open that blocks cannot hang the test run.
  // alarm(0) below cancels it.
  alarm(10);  // a FIFO must not be opened, let alone read
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0666), 0);
  // A missing file, a FIFO, a directory and a character device: each is a mapping, so the letter
  // is known, but none can serve as a medium and access answers NotReady.
  for (std::string path :
       {dir / "missing.img", dir / "pipe", dir.path(), std::string("/dev/zero")}) {
    // The variable changes without CloseDrives in between, so a failed open must not fix the
    // letter to the earlier path.
    setenv("DEXLON_DRIVE_B", path.c_str(), 1);
    EXPECT_TRUE(platform::DriveKnown(1)) << path;
    uint8_t sector[platform::SectorSize];
    EXPECT_EQ(platform::AbsoluteDiskRead(1, 0, sector), diskerror::NotReady) << path;
    EXPECT_EQ(platform::AbsoluteDiskWrite(1, 0, sector), diskerror::NotReady) << path;
    EXPECT_EQ(platform::DriveSectorCount(1), 0u) << path;
  }
  alarm(0);
  // The medium arrives: the next access opens it.
  testing_support::MakeFatImage(dir / "missing.img", 360);
  // The loop left B: on its last path, so the variable is pointed back. 360 KB make 720 sectors of
  // 512 bytes.
  setenv("DEXLON_DRIVE_B", (dir / "missing.img").c_str(), 1);
  EXPECT_EQ(platform::DriveSectorCount(1), 720u);
}

// A drive's image and a target are opened so that a name swapped for a FIFO
// between the check and the open is refused at once: a FIFO without a
// writer would otherwise block the open for good. The open runs in a child
// with an alarm, so a regression fails the test instead of hanging it.
TEST(SectorFileOpen, FifoInPlaceOfAnImageIsRefusedWithoutBlocking) {
  TempDir dir;
  std::string fifo = dir / "swapped.img";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // On Linux a plain open of a FIFO does not give ENXIO for either of these flags, so the error
  // expected in the child shows a deliberate refusal.
  for (int flags : {O_RDWR, O_RDONLY}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(5);
      int error = 0;
      int fd = platform::OpenSectorFile(fifo, flags, error);
      // _exit ends the child without running destructors or the test framework's own exit work,
      // which belong to the parent. The exit status carries the verdict.
      _exit(fd < 0 && error == ENXIO ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status in the next check means something only if the child ended by itself and not
    // by a signal.
    EXPECT_TRUE(WIFEXITED(status)) << "the open blocked (killed by the alarm)";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
