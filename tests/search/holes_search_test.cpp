// The search over a sparse file: holes are passed over without a read, and
// nothing that is there is missed: a text past 16 KiB of written zeros (data
// to the file system, empty to the user) is found, a pattern of zeros is
// found at a hole's first sector, and a search that finds nothing ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sectors/sector_source.h"
#include "tests/search/search_fixture.h"

namespace {

using search_testing::FindHexKeys;
using search_testing::FindTextKeys;
using search_testing::FoundOffsets;
using testing_support::Cells;

class HoleSearch : public testing_support::EditorTest {
 protected:
  // 40000 sectors, a hole but for 16 KiB of written zeros at sector 20000
  // and "needle" right after them at the start of sector 20032.
  std::string SparseFile() {
    const std::string path = dir / "sparse.img";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, 40000 * 512), 0);
    const std::vector<uint8_t> zeros(16384, 0);
    EXPECT_EQ(pwrite(fd, zeros.data(), zeros.size(), 20000 * 512), 16384);
    EXPECT_EQ(pwrite(fd, "needle", 6, 20032 * 512 + 7), 6);
    close(fd);
    return path;
  }
};

TEST_F(HoleSearch, FindsTextPastWrittenZerosAndZerosInAHole) {
  const std::string file = SparseFile();
  FindTextKeys(host, "needle");
  host.Key("n")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 20032);
        EXPECT_EQ(FoundOffsets(), (std::vector<int>{7, 8, 9, 10, 11, 12}));
      })
      .Key("S-F8")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(12, 25, 15), "Text NOT found."); })
      .Key("Space");
  // Zeros: a hole matches them, at its first sector (here the one searched from).
  FindHexKeys(host, "00 00 00 00", "5");
  host.Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 5);
        EXPECT_EQ(FoundOffsets().front(), 0);
        EXPECT_EQ(FoundOffsets().size(), 512u);
      })
      .Key("F4")
      .Key("C-e")
      .Type("20033")
      .Key("Enter")
      .Key("S-F8")
      .Pause(5)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 20034) << "the hole after the data"; })
      .Key("Esc")
      .Key("y");
  Run({file});
}

}  // namespace

namespace {

// A text at the last sector of a 20 TiB sparse file on tmpfs, and one past
// 16 KiB of written zeros just before it: a scan that read the holes would
// take half an hour, this one ends at once.
TEST_F(HoleSearch, TwentyTebibytesOnTmpfs) {
  if constexpr (sizeof(sectors::LastSector) < 8) {
    GTEST_SKIP() << "sector numbers of 32 bits do not reach past sector 2^31";
  } else {
    constexpr int64_t Count = 20LL * 1024 * 1024 * 1024 * 2;
    constexpr int64_t ZerosAt = Count - 1000;
    char tmpl[] = "/dev/shm/dexlon-search-XXXXXX";
    if (!mkdtemp(tmpl)) GTEST_SKIP() << "no tmpfs at /dev/shm";
    const std::string path = std::string(tmpl) + "/huge.img";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const bool made = ftruncate(fd, Count * 512) == 0;
    const std::vector<uint8_t> zeros(16384, 0);
    if (made) {
      EXPECT_EQ(pwrite(fd, zeros.data(), zeros.size(), ZerosAt * 512), 16384);
      EXPECT_EQ(pwrite(fd, "past zeros", 10, (ZerosAt + 32) * 512), 10);
      EXPECT_EQ(pwrite(fd, "at the end", 10, (Count - 1) * 512 + 500), 10);
    }
    close(fd);
    if (made) {
      FindTextKeys(host, "past zeros");
      host.Key("n").Pause(5).Check([] { EXPECT_EQ(sectors::CurrentSector, ZerosAt + 32); });
      FindTextKeys(host, "at the end");
      host.Key("n")
          .Pause(5)
          .Check([] {
            EXPECT_EQ(sectors::CurrentSector, Count - 1);
            EXPECT_EQ(FoundOffsets().front(), 500);
          })
          .Key("Esc")
          .Key("y");
      Run({path});
    }
    unlink(path.c_str());
    rmdir(tmpl);
    if (!made) GTEST_SKIP() << "tmpfs refuses a 20 TiB file here";
  }
}

}  // namespace
