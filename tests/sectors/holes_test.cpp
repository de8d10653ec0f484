// The next sector with data (or not all one fill byte), forward and
// backward, on sparse files as real file systems lay them out: holes made by
// seeking, a range allocated with fallocate -n (a hole to the file system),
// 16 KiB of written zeros (data to the file system, empty to the user), on
// tmpfs and on the file system of the temporary directory (and on any
// directory DEXLON_HOLES_DIRS names: the system test mounts xfs and btrfs
// there). Also the stretches a search, a range save and a print ask for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sectors/fill_scan.h"
#include "sectors/holes.h"
#include "sectors/sector_source.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using sectors::FillScanResult;
using sectors::ScanDirection;
using Outcome = FillScanResult::Outcome;

constexpr int64_t Sector = 512;

// A directory made under `root` for one test and removed after it.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& root) {
    std::string tmpl = root + "/dexlon-holes-XXXXXX";
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void WriteAt(int fd, int64_t sector, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), sector * Sector),
            static_cast<ssize_t>(bytes.size()));
}

std::vector<uint8_t> Marker(int64_t sector) {
  std::vector<uint8_t> bytes(Sector, 0);
  const std::string text = "sector " + std::to_string(sector);
  std::memcpy(bytes.data() + 100, text.data(), text.size());
  return bytes;
}

// The layout, in sectors, of the 4,000,000-sector file of the table.
constexpr int64_t SectorCount = 4000000;
constexpr int64_t WrittenZerosFirst = 5000, WrittenZerosCount = 32;  // 16 KiB
constexpr int64_t AllocatedFirst = 10000, AllocatedCount = 10000;
constexpr int64_t ErasedFirst = 30000, ErasedCount = 10;  // all FF
const int64_t DataSectors[] = {1000, 5032, 20000, 3000008};

// Makes the file; false (with the reason) when this file system cannot.
bool MakeSparseFile(const std::string& path, std::string& why) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    why = "cannot create " + path;
    return false;
  }
  bool ok = ftruncate(fd, SectorCount * Sector) == 0;
  for (int64_t s : DataSectors) WriteAt(fd, s, Marker(s));
  WriteAt(fd, WrittenZerosFirst, std::vector<uint8_t>(WrittenZerosCount * Sector, 0));
  WriteAt(fd, ErasedFirst, std::vector<uint8_t>(ErasedCount * Sector, 0xFF));
  // fallocate -n: blocks allocated, the size kept; unwritten, so read as zeros.
  if (ok &&
      fallocate(fd, FALLOC_FL_KEEP_SIZE, AllocatedFirst * Sector, AllocatedCount * Sector) != 0)
    why = "fallocate is refused here";
  ok = ok && fsync(fd) == 0;
  close(fd);
  if (!ok) why = "cannot write the sparse file";
  return ok && why.empty();
}

struct Case {
  const char* name;
  int64_t from;
  ScanDirection direction;
  uint8_t fill;
  Outcome outcome;
  int64_t sector;   // the sector found, for Found
  int64_t maxRead;  // at most this many sectors read: holes are not
};

const bool KeepGoing = true;

FillScanResult Walk(int64_t from, ScanDirection direction, uint8_t fill) {
  return sectors::FindSectorNotAllFill(from, direction, fill, [](int64_t) { return KeepGoing; });
}

void RunTable(const std::string& root) {
  ScratchDir dir(root);
  ASSERT_FALSE(dir.path().empty()) << "cannot make a directory in " << root;
  const std::string path = dir.path() + "/sparse.img";
  std::string why;
  if (!MakeSparseFile(path, why)) GTEST_SKIP() << root << ": " << why;
  std::cout << "the table of cases on " << root << "\n";
  testing_support::ResetProgramState();
  ASSERT_EQ(sectors::OpenTargetByName(path), sectors::OpenResult::Opened);
  const int64_t last = SectorCount - 1;
  // A file system allocates whole blocks (4 KiB here): the rest of a
  // marker's block is read as written zeros, a few sectors on each side.
  constexpr int64_t Slop = 16;
  const int64_t erasedLast = ErasedFirst + ErasedCount - 1;
  const Case cases[] = {
      {"forward from 0", 0, ScanDirection::Forward, 0, Outcome::Found, 1000, 1},
      {"forward from 1001, over the written zeros", 1001, ScanDirection::Forward, 0, Outcome::Found,
       5032, WrittenZerosCount + Slop},
      {"over the fallocated range", 5032, ScanDirection::Forward, 0, Outcome::Found, 20000,
       AllocatedCount + Slop},
      {"erased sectors are data", 20000, ScanDirection::Forward, 0, Outcome::Found, ErasedFirst,
       Slop},
      {"past 2.9 million sectors of hole", erasedLast, ScanDirection::Forward, 0, Outcome::Found,
       3000008, Slop},
      {"none after the last data", 3000008, ScanDirection::Forward, 0, Outcome::NoneFound, 0, Slop},
      {"backward from the end", last, ScanDirection::Backward, 0, Outcome::Found, 3000008, Slop},
      {"backward to the erased sectors", 3000008, ScanDirection::Backward, 0, Outcome::Found,
       erasedLast, Slop},
      {"backward over the fallocated range", 20000, ScanDirection::Backward, 0, Outcome::Found,
       5032, AllocatedCount + Slop},
      {"backward over the written zeros", 5032, ScanDirection::Backward, 0, Outcome::Found, 1000,
       WrittenZerosCount + Slop},
      {"none before the first data", 1000, ScanDirection::Backward, 0, Outcome::NoneFound, 0, 0},
      {"fill FF: a hole's first sector, unread", 25000, ScanDirection::Forward, 0xFF,
       Outcome::Found, 25001, 0},
      {"fill FF: past the erased run", ErasedFirst, ScanDirection::Forward, 0xFF, Outcome::Found,
       erasedLast + 1, Slop},
      {"fill FF backward: past the erased run", erasedLast, ScanDirection::Backward, 0xFF,
       Outcome::Found, ErasedFirst - 1, Slop},
      {"fill FF: a sector of data", 999, ScanDirection::Forward, 0xFF, Outcome::Found, 1000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(root + ": " + c.name);
    const FillScanResult result = Walk(c.from, c.direction, c.fill);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == Outcome::Found) {
      EXPECT_EQ(result.sector, c.sector);
      const int64_t between =
          c.direction == ScanDirection::Forward ? c.sector - c.from - 1 : c.from - c.sector - 1;
      EXPECT_EQ(result.skipped, between) << "every sector passed over is counted";
    }
    EXPECT_LE(result.read, c.maxRead) << "holes are not read";
    EXPECT_EQ(result.unreadable, 0);
  }
  // The backward map is walked once and kept while the file stays as it is.
  const int64_t walks = sectors::ExtentWalks();
  Walk(last, ScanDirection::Backward, 0);
  EXPECT_EQ(sectors::ExtentWalks(), walks);
  // Another writer fills a hole: the kept map is walked again and sees it.
  {
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    WriteAt(fd, 3500000, Marker(3500000));
    close(fd);
  }
  const FillScanResult result = Walk(last, ScanDirection::Backward, 0);
  EXPECT_EQ(result.sector, 3500000) << root;
  EXPECT_GT(sectors::ExtentWalks(), walks);
  testing_support::ResetProgramState();
}

std::vector<std::string> Roots() {
  std::vector<std::string> roots = {"/dev/shm", std::filesystem::temp_directory_path().string()};
  if (const char* more = getenv("DEXLON_HOLES_DIRS")) {
    std::stringstream list(more);
    for (std::string dir; std::getline(list, dir, ':');)
      if (!dir.empty()) roots.push_back(dir);
  }
  return roots;
}

TEST(Holes, TheTableOfCasesOnEachFileSystem) {
  for (const std::string& root : Roots()) {
    struct stat status;
    if (stat(root.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      std::cout << root << " is missing: its cases are skipped\n";
      continue;
    }
    RunTable(root);
  }
}

// The stretches a range save and a print walk through: a hole's sectors
// are zeros without a read, the short last sector is always read.
TEST(Holes, StretchesAndTheHoleQuery) {
  testing_support::TempDir dir;
  const std::string path = dir / "stretches.img";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 3000 * Sector + 100), 0);  // a short last sector
  WriteAt(fd, 1500, Marker(1500));
  close(fd);
  testing_support::ResetProgramState();
  ASSERT_EQ(sectors::OpenTargetByName(path), sectors::OpenResult::Opened);
  // File systems allocate in blocks of 4 KiB: the block of sector 1500 is data.
  const sectors::SectorStretch first = sectors::StretchFrom(0);
  EXPECT_TRUE(first.hole);
  EXPECT_LE(first.sectors, 1500);
  EXPECT_GE(first.sectors, 1500 - 8);
  EXPECT_TRUE(sectors::RunIsHole(0, first.sectors));
  EXPECT_FALSE(sectors::RunIsHole(0, first.sectors + 1));
  EXPECT_FALSE(sectors::StretchFrom(1500).hole);
  EXPECT_TRUE(sectors::StretchFrom(1600).hole);
  EXPECT_FALSE(sectors::StretchFrom(3000).hole) << "the short last sector is read";
  EXPECT_EQ(sectors::StretchFrom(3001).sectors, 0) << "outside the target";
  EXPECT_FALSE(sectors::RunIsHole(2990, 11)) << "a run into the short last sector";
  const sectors::SectorStretch back = sectors::StretchBefore(first.sectors - 1);
  EXPECT_TRUE(back.hole);
  EXPECT_EQ(back.sectors, first.sectors);
  EXPECT_FALSE(sectors::StretchBefore(1500).hole);
  sectors::HoleCursor cursor;
  int holes = 0;
  for (int64_t s = 0; s <= 3000; ++s) holes += sectors::SectorInHole(cursor, s) ? 1 : 0;
  EXPECT_GE(holes, 3000 - 16);
  EXPECT_LE(holes, 3000 - 1);
  testing_support::ResetProgramState();
}

// A target that cannot tell its holes (a drive letter's image) is read from
// end to end, and the walk stops when its caller says so.
TEST(Holes, AReadScanStopsWhenAsked) {
  testing_support::TempDir dir;
  const std::string path = dir / "zeros.img";
  {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    WriteAt(fd, 0, std::vector<uint8_t>(20000 * Sector, 0));
    WriteAt(fd, 19999, Marker(19999));
    close(fd);
  }
  testing_support::ResetProgramState();
  ASSERT_EQ(sectors::OpenTargetByName(path), sectors::OpenResult::Opened);
  int calls = 0;
  FillScanResult result = sectors::FindSectorNotAllFill(0, ScanDirection::Forward, 0,
                                                        [&calls](int64_t) { return ++calls < 3; });
  EXPECT_EQ(result.outcome, Outcome::Stopped);
  EXPECT_GT(result.sector, 0);
  EXPECT_LT(result.sector, 19999);
  EXPECT_EQ(result.skipped, result.sector) << "every sector up to the stop is empty";
  result = Walk(result.sector, ScanDirection::Forward, 0);
  EXPECT_EQ(result.outcome, Outcome::Found);
  EXPECT_EQ(result.sector, 19999);
  testing_support::ResetProgramState();
}

}  // namespace

namespace {

// A 20 TiB sparse file on tmpfs (ext4 refuses files of 16 TiB): data past
// 2^32 sectors and at the very last one, and nothing read on the way.
TEST(Holes, TwentyTebibytesOnTmpfs) {
  if constexpr (sizeof(sectors::LastSector) < 8) {
    GTEST_SKIP() << "sector numbers of 32 bits do not reach past sector 2^31";
  } else {
    constexpr int64_t Count = 20LL * 1024 * 1024 * 1024 * 2;  // 20 TiB of sectors
    constexpr int64_t PastFourBillion = (1LL << 32) + 5;
    ScratchDir dir("/dev/shm");
    if (dir.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm";
    const std::string path = dir.path() + "/huge.img";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    if (ftruncate(fd, Count * Sector) != 0) {
      close(fd);
      GTEST_SKIP() << "tmpfs refuses a 20 TiB file here";
    }
    WriteAt(fd, PastFourBillion, Marker(PastFourBillion));
    WriteAt(fd, Count - 1, Marker(Count - 1));
    close(fd);
    testing_support::ResetProgramState();
    ASSERT_EQ(sectors::OpenTargetByName(path), sectors::OpenResult::Opened);
    ASSERT_EQ(sectors::LastSector, Count - 1);
    FillScanResult result = Walk(0, ScanDirection::Forward, 0);
    EXPECT_EQ(result.sector, PastFourBillion);
    EXPECT_LE(result.read, 8);  // the start of the marker's page (4 KiB)
    result = Walk(PastFourBillion, ScanDirection::Forward, 0);
    EXPECT_EQ(result.sector, Count - 1);
    EXPECT_LE(result.read, 16);  // the rest of the marker's page and the last page
    EXPECT_EQ(result.skipped, Count - 1 - PastFourBillion - 1);
    result = Walk(Count - 1, ScanDirection::Backward, 0);
    EXPECT_EQ(result.sector, PastFourBillion);
    EXPECT_EQ(Walk(Count - 1, ScanDirection::Forward, 0).outcome, Outcome::NoneFound);
    EXPECT_EQ(Walk(PastFourBillion - 100, ScanDirection::Forward, 0xFF).sector,
              PastFourBillion - 99);
    testing_support::ResetProgramState();
  }
}

}  // namespace
