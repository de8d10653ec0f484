// The in-place write: where its bytes land, that it leaves the file position
// alone, and how a failure's errno becomes the cause the user is told.
#include "platform/in_place_write.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
