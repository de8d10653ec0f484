// The in-place write: where its bytes land, that it leaves the file position
// alone, and how a failure's errno becomes the cause the user is told.
#include "platform/in_place_write.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/drives.h"
#include "platform/posix_io.h"
#include "tests/support/fixtures.h"

namespace {

using platform::WriteFault;
using testing_support::TempDir;

TEST(InPlaceWrite, ErrnoBecomesTheCause) {
  const std::pair<int, WriteFault> table[] = {
      {0, WriteFault::None},
      {EBADF, WriteFault::WriteProtected},
      {EROFS, WriteFault::WriteProtected},
      {EACCES, WriteFault::AccessDenied},
      {EPERM, WriteFault::AccessDenied},
      {ENOENT, WriteFault::PathNotFound},
      {ENOTDIR, WriteFault::PathNotFound},
      {ENOSPC, WriteFault::DiskFull},
      {EDQUOT, WriteFault::DiskFull},
      {EFBIG, WriteFault::FileTooLarge},
      {EIO, WriteFault::DeviceError},
      {ENXIO, WriteFault::DeviceError},
  };
  for (const auto& [error, fault] : table)
    EXPECT_EQ(platform::WriteFaultFromErrno(error), fault) << "errno " << error;
}

TEST(InPlaceWrite, WritesAtThePositionAndKeepsTheFilePosition) {
  TempDir dir;
  std::string path = dir / "f.bin";
  testing_support::WritePatternFile(path, 2048);
  int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lseek(fd, 100, SEEK_SET), 100);
  const uint8_t bytes[3] = {1, 2, 3};
  EXPECT_EQ(platform::WriteInPlace(fd, 1500, bytes, 3), WriteFault::None);
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 100);
  close(fd);
  std::vector<uint8_t> content = testing_support::ReadBytes(path);
  ASSERT_EQ(content.size(), 2048u);
  EXPECT_EQ(content[1499], testing_support::PatternByte(1499));
  EXPECT_EQ((std::vector<uint8_t>(content.begin() + 1500, content.begin() + 1503)),
            (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(content[1503], testing_support::PatternByte(1503));
}

TEST(InPlaceWrite, ADescriptorForReadingOnlyIsWriteProtected) {
  TempDir dir;
  std::string path = dir / "ro.bin";
  testing_support::WritePatternFile(path, 512);
  int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const uint8_t byte = 0;
  EXPECT_EQ(platform::WriteInPlace(fd, 0, &byte, 1), WriteFault::WriteProtected);
  close(fd);
  EXPECT_EQ(platform::WriteInPlace(platform::NoFile, 0, &byte, 1), WriteFault::DeviceError);
  EXPECT_EQ(testing_support::ReadBytes(path)[0], testing_support::PatternByte(0));
}

// A file-size limit that cuts a sector in two lets the first part of a
// write through and refuses the rest: the write fails, and the part that
// went through is put back, in a file and in a drive's image alike. A
// sector is never left half old, half new.
TEST(InPlaceWrite, AWriteCutShortLeavesTheSectorAsItWas) {
  TempDir dir;
  const std::string path = dir / "cut.img";
  testing_support::WritePatternFile(path, 16 * 512);
  const std::vector<uint8_t> before = testing_support::ReadBytes(path);
  const std::vector<uint8_t> sector(512, 0xA5);
  platform::IgnoreWriteKillingSignals();
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 7 * 512 + 416;  // inside sector 7
  setenv("DEXLON_DRIVE_A", path.c_str(), 1);
  int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const WriteFault fileFault = platform::WriteInPlace(fd, 7 * 512, sector.data(), 512);
  const uint16_t driveError = platform::AbsoluteDiskWrite(0, 7, sector.data());
  const WriteFault below = platform::WriteInPlace(fd, 6 * 512, sector.data(), 512);
  setrlimit(RLIMIT_FSIZE, &saved);
  platform::CloseDrives();
  unsetenv("DEXLON_DRIVE_A");
  close(fd);
  EXPECT_EQ(fileFault, WriteFault::FileTooLarge);
  EXPECT_NE(driveError, 0);
  EXPECT_EQ(below, WriteFault::None) << "a sector below the limit is written";
  std::vector<uint8_t> expected = before;
  std::fill(expected.begin() + 6 * 512, expected.begin() + 7 * 512, 0xA5);
  EXPECT_EQ(testing_support::ReadBytes(path), expected);
}

}  // namespace
