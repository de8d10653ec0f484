// Whether a name still names an open file, for a name longer than the
// system takes in one call: found from the name the file was opened by,
// and followed a directory at a time, through a symbolic link, "." and a
// doubled slash as the kernel itself would follow them.
#include "platform/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DeepDirectory;

TEST(FileIdentity, ANameTooLongForTheKernelIsFollowedADirectoryAtATime) {
  testing_support::TempDir dir;
  DeepDirectory deep(dir.path());
  testing_support::WritePatternFile("target.bin", 512);
  ASSERT_EQ(symlink("..", "up"), 0);
  const int fd = open("target.bin", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const platform::WatchedName watched = platform::WatchName(fd, "target.bin");
  EXPECT_TRUE(watched.tooLong) << "the kernel hands over no name this long";
  ASSERT_GT(watched.path.size(), static_cast<size_t>(PATH_MAX));
  ASSERT_EQ(watched.path.front(), '/');
  const std::string deepest = watched.path.substr(0, watched.path.rfind('/'));
  const struct {
    std::string name;
    bool names;
  } cases[] = {
      {watched.path, true},
      {deepest + "/./target.bin", true},
      {deepest + "//target.bin", true},
      {deepest + "/up/" + DeepDirectory::Part + "/target.bin", true},
      {deepest + "/missing.bin", false},
      {deepest + "/up/target.bin", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("..." + c.name.substr(deepest.size()));
    EXPECT_EQ(platform::NameStillNames(c.name, fd), c.names);
  }
  EXPECT_EQ(platform::CheckName(watched, fd), platform::NameCheck::Names);
  // Replaced by rename, as an editor saves: the name names another file.
  fs::copy_file("target.bin", "target.new");
  fs::rename("target.new", "target.bin");
  EXPECT_EQ(platform::CheckName(watched, fd), platform::NameCheck::Replaced);
  close(fd);
}

}  // namespace
