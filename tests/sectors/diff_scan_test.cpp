// The walk of a comparison: runs of equal, different and unknown sectors
// over two sparse files, forward and backward; holes both have are equal
// without a read, a hole against written zeros is equal, sectors past the
// shorter end differ, a sector the target cannot read is unknown; and a
// pair of 20 TiB files on tmpfs.
#include "sectors/diff_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "sectors/comparison.h"
#include "sectors/sector_source.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using sectors::ScanDirection;
using sectors::Verdict;

constexpr int64_t Sector = 512;

struct VerdictRunSeen {
  int64_t first, count;
  Verdict verdict;
  bool operator==(const VerdictRunSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const VerdictRunSeen& run) {
  const char* names[] = {"equal", "different", "unknown"};
  return out << run.first << "+" << run.count << " " << names[static_cast<int>(run.verdict)];
}

// A sparse file of `sectors` sectors with `text` written at each sector of `at`.
void SparseFile(const std::string& path, int64_t sectors,
                const std::vector<std::pair<int64_t, std::string>>& at) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, sectors * Sector), 0);
  for (const auto& [sector, text] : at)
    ASSERT_EQ(pwrite(fd, text.data(), text.size(), sector * Sector),
              static_cast<ssize_t>(text.size()));
  close(fd);
}

struct Walked {
  std::vector<VerdictRunSeen> runs;
  sectors::ComparisonWalk walk;
};

Walked WalkAll(int64_t first, ScanDirection direction) {
  Walked walked;
  walked.walk = sectors::WalkComparison(
      first, direction,
      [&walked](int64_t f, int64_t n, Verdict v) {
        walked.runs.push_back({f, n, v});
        return true;
      },
      [](int64_t) { return true; });
  return walked;
}

class DiffScan : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetProgramState(); }
  void TearDown() override { testing_support::ResetProgramState(); }
  void Open(const std::string& a, const std::string& b) {
    ASSERT_EQ(sectors::OpenTargetByName(a), sectors::OpenResult::Opened);
    uint16_t code = 0;
    ASSERT_EQ(sectors::OpenComparisonByName(b, code), sectors::ComparisonOpen::Opened);
  }
  testing_support::TempDir dir;
};

TEST_F(DiffScan, RunsOverSparseFilesBothWays) {
  const std::string a = dir / "a.img", b = dir / "b.img";
  SparseFile(a, 100000, {{1000, "same"}});
  // b: the same data, 16 KiB of written zeros where a has a hole, and a
  // text at 3000 where a has none.
  SparseFile(b, 100000, {{1000, "same"}, {2000, std::string(16384, '\0')}, {3000, "other"}});
  Open(a, b);
  Walked forward = WalkAll(0, ScanDirection::Forward);
  EXPECT_EQ(forward.runs, (std::vector<VerdictRunSeen>{{0, 3000, Verdict::Equal},
                                                       {3000, 1, Verdict::Different},
                                                       {3001, 96999, Verdict::Equal}}));
  EXPECT_LE(forward.walk.read, 64) << "only the data blocks are read";
  EXPECT_EQ(forward.walk.reached, 99999);
  Walked backward = WalkAll(99999, ScanDirection::Backward);
  EXPECT_EQ(backward.runs, (std::vector<VerdictRunSeen>{{3001, 96999, Verdict::Equal},
                                                        {3000, 1, Verdict::Different},
                                                        {0, 3000, Verdict::Equal}}));
}

TEST_F(DiffScan, SectorsPastTheShorterEndDiffer) {
  const std::string a = dir / "a.img", b = dir / "b.img";
  SparseFile(a, 5000, {{10, "x"}});
  SparseFile(b, 5100, {{10, "x"}});
  Open(a, b);
  EXPECT_EQ(sectors::LongerLastSector(), 5099);
  EXPECT_EQ(
      WalkAll(0, ScanDirection::Forward).runs,
      (std::vector<VerdictRunSeen>{{0, 5000, Verdict::Equal}, {5000, 100, Verdict::Different}}));
  EXPECT_EQ(
      WalkAll(5099, ScanDirection::Backward).runs,
      (std::vector<VerdictRunSeen>{{5000, 100, Verdict::Different}, {0, 5000, Verdict::Equal}}));
  // The visitor ends the walk at the first difference; a progress that
  // says stop ends it where it is.
  int calls = 0;
  const sectors::ComparisonWalk stopped = sectors::WalkComparison(
      0, ScanDirection::Forward, [](int64_t, int64_t, Verdict) { return true; },
      [&calls](int64_t) { return ++calls < 1; });
  EXPECT_TRUE(stopped.stopped);
}

// A sector the target cannot read is unknown, whatever the other side
// holds there: different bytes (10) or zeros, here of a hole (20), that its
// buffer's zeros would equal; both ways, whether the walk meets it first or
// finds it in the set.
TEST_F(DiffScan, AnUnreadableSectorOfTheTargetIsUnknown) {
  platform::HeadlessHost host;
  platform::SetHost(&host);
  host.PlanReadFault(10).PlanReadFault(20);
  const std::string a = dir / "a.img", b = dir / "b.img";
  SparseFile(a, 1000, {{10, "abc"}, {20, std::string(Sector, '\0')}});
  SparseFile(b, 1000, {{10, "abd"}});
  Open(a, b);
  const std::vector<VerdictRunSeen> forward{{0, 10, Verdict::Equal},
                                            {10, 1, Verdict::Unknown},
                                            {11, 9, Verdict::Equal},
                                            {20, 1, Verdict::Unknown},
                                            {21, 979, Verdict::Equal}};
  EXPECT_EQ(WalkAll(0, ScanDirection::Forward).runs, forward);
  EXPECT_TRUE(sectors::SectorKnownBad(10) && sectors::SectorKnownBad(20));
  EXPECT_EQ(WalkAll(0, ScanDirection::Forward).runs, forward) << "the set's sectors";
  EXPECT_EQ(WalkAll(999, ScanDirection::Backward).runs,
            std::vector<VerdictRunSeen>(forward.rbegin(), forward.rend()));
  platform::SetHost(nullptr);
}

// Sectors of the target's bad-sector set are unknown and unread wherever
// they lie: in a hole both sides have (50-52, as a rescued image's map
// calls its unrescued holes bad), in a hole of the target against the
// other's data (3000), in data (1000); both ways.
TEST_F(DiffScan, SectorsOfTheSetAreUnknownInHolesToo) {
  const std::string a = dir / "a.img", b = dir / "b.img";
  SparseFile(a, 5000, {{1000, "same"}});
  SparseFile(b, 5000, {{1000, "same"}, {3000, "other"}});
  Open(a, b);
  sectors::MarkSectorsBad(50, 52);
  sectors::MarkSectorsBad(1000, 1000);
  sectors::MarkSectorsBad(3000, 3000);
  const std::vector<VerdictRunSeen> forward{
      {0, 50, Verdict::Equal},     {50, 3, Verdict::Unknown},    {53, 947, Verdict::Equal},
      {1000, 1, Verdict::Unknown}, {1001, 1999, Verdict::Equal}, {3000, 1, Verdict::Unknown},
      {3001, 1999, Verdict::Equal}};
  const Walked walked = WalkAll(0, ScanDirection::Forward);
  EXPECT_EQ(walked.runs, forward);
  EXPECT_EQ(walked.walk.reached, 4999);
  EXPECT_EQ(WalkAll(4999, ScanDirection::Backward).runs,
            std::vector<VerdictRunSeen>(forward.rbegin(), forward.rend()));
}

TEST(CompareBytes, VerdictsAndCounts) {
  const uint8_t a[4] = {1, 2, 3, 4}, b[4] = {1, 9, 3, 8};
  EXPECT_EQ(sectors::CompareBytes(a, 4, true, a, 4, true).verdict, Verdict::Equal);
  EXPECT_EQ(sectors::CompareBytes(a, 4, true, b, 4, true).differingBytes, 2);
  EXPECT_EQ(sectors::CompareBytes(a, 4, true, a, 2, true).differingBytes, 2) << "bytes one lacks";
  EXPECT_EQ(sectors::CompareBytes(a, 4, false, a, 4, true).verdict, Verdict::Unknown);
  EXPECT_EQ(sectors::CompareBytes(a, 4, true, b, 4, false).verdict, Verdict::Unknown);
}

// Two 20 TiB sparse files on tmpfs that differ near the end: the walk
// passes the holes both have and reads only the blocks with data.
TEST_F(DiffScan, TwentyTebibytesOnTmpfs) {
  if constexpr (sizeof(sectors::LastSector) < 8) {
    GTEST_SKIP() << "sector numbers of 32 bits do not reach past sector 2^31";
  } else {
    constexpr int64_t Count = 20LL * 1024 * 1024 * 1024 * 2;
    char tmpl[] = "/dev/shm/dexlon-diff-XXXXXX";
    if (!mkdtemp(tmpl)) GTEST_SKIP() << "no tmpfs at /dev/shm";
    const std::string a = std::string(tmpl) + "/a.img", b = std::string(tmpl) + "/b.img";
    SparseFile(a, Count, {{Count - 100, "the end"}});
    SparseFile(b, Count, {{Count - 100, "the End"}});
    Open(a, b);
    Walked forward;
    forward.walk = sectors::WalkComparison(
        0, ScanDirection::Forward,
        [&forward](int64_t f, int64_t n, Verdict v) {
          forward.runs.push_back({f, n, v});
          return v != Verdict::Different;
        },
        [](int64_t) { return true; });
    EXPECT_EQ(forward.runs, (std::vector<VerdictRunSeen>{{0, Count - 100, Verdict::Equal},
                                                         {Count - 100, 1, Verdict::Different}}));
    EXPECT_LE(forward.walk.read, 8);
    testing_support::ResetProgramState();
    unlink(a.c_str());
    unlink(b.c_str());
    rmdir(tmpl);
  }
}

}  // namespace
