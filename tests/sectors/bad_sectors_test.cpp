// The bad-sector set, and reads of a failing target through the headless
// host's fault plan: retries, the set never read again, runs that skip it,
// blocks of 4096 bytes failing as eight sectors, a comparison's two sides.
#include "sectors/bad_sectors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "sectors/comparison.h"
#include "sectors/sector_run.h"
#include "sectors/sector_source.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using sectors::BadSectorRange;
using testing_support::ScopedEnv;
using testing_support::TempDir;

class BadSectors : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetProgramState();
    platform::SetHost(&host);
  }
  void TearDown() override {
    platform::SetHost(nullptr);
    testing_support::ResetProgramState();
  }
  void OpenPatternFile(int sectorCount) {
    const std::string path = dir / "disk.bin";
    testing_support::WritePatternFile(path, static_cast<uint64_t>(sectorCount) * 512);
    ASSERT_EQ(sectors::OpenTargetByName(path), sectors::OpenResult::Opened);
  }
  TempDir dir;
  platform::HeadlessHost host;
};

TEST_F(BadSectors, RangesMergeSplitAndCount) {
  sectors::MarkSectorsBad(10, 19);
  sectors::MarkSectorsBad(30, 30);
  sectors::MarkSectorsBad(20, 25);  // touches the first: one range
  sectors::MarkSectorsBad(12, 14);  // inside: nothing new
  sectors::MarkSectorsBad(5, 4);    // empty
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{10, 25}, {30, 30}}));
  EXPECT_EQ(sectors::BadSectorCount(), 17);
  sectors::MarkSectorsBad(0, 40);  // swallows both
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{0, 40}}));
  sectors::MarkSectorGood(20);
  sectors::MarkSectorGood(0);
  sectors::MarkSectorGood(99);  // not in the set
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{1, 19}, {21, 40}}));
  EXPECT_EQ(sectors::BadSectorCount(), 39);
  EXPECT_TRUE(sectors::SectorKnownBad(1));
  EXPECT_FALSE(sectors::SectorKnownBad(20));
  EXPECT_EQ(sectors::NextBadSector(20), 21);
  EXPECT_EQ(sectors::NextBadSector(41), -1);
  EXPECT_EQ(sectors::ReadableStretch(20, 100), 1);
  EXPECT_EQ(sectors::ReadableStretch(41, 100), 100);
  // Beyond 32 bits.
  sectors::MarkSectorsBad(int64_t{1} << 40, (int64_t{1} << 40) + 7);
  EXPECT_EQ(sectors::BadSectorCount(), 47);
  EXPECT_TRUE(sectors::SectorKnownBad((int64_t{1} << 40) + 7));
  sectors::ClearBadSectors();
  EXPECT_EQ(sectors::BadSectorCount(), 0);
  EXPECT_TRUE(sectors::BadSectorRanges().empty());
}

// A weak sector (fails twice, then reads) against the number of retries.
TEST_F(BadSectors, RetriesDecideWhetherAWeakSectorReads) {
  struct Case {
    const char* retries;
    bool reads;
    int attempts;
  } cases[] = {
      {"0", false, 1}, {"1", false, 2}, {"2", true, 3}, {nullptr, false, 2}, {"x", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retries ? c.retries : "unset");
    ScopedEnv retries("DEXLON_RETRIES",
                      c.retries ? std::optional<std::string>(c.retries) : std::nullopt);
    platform::HeadlessHost fresh;
    platform::SetHost(&fresh);
    fresh.PlanReadFault(7, {EIO, 2, 0});
    OpenPatternFile(20);
    sectors::CurrentSector = 7;
    const sectors::SectorRead read = sectors::ReadSectorData();
    EXPECT_EQ(read.status == sectors::ReadStatus::Ok, c.reads);
    EXPECT_EQ(fresh.ReadAttempts(7), c.attempts);
    EXPECT_EQ(sectors::SectorKnownBad(7), !c.reads);
    EXPECT_EQ(sectors::Unreadable, !c.reads);
    if (c.reads)
      EXPECT_EQ(sectors::SectorBuffer[0], testing_support::PatternByte(7 * 512));
    else
      EXPECT_EQ(read.fault, platform::ReadFault::Unreadable);
    // Once in the set, it is not read again (a sector that read is read
    // as any other).
    sectors::ReadSectorData();
    EXPECT_EQ(fresh.ReadAttempts(7), c.attempts + (c.reads ? 1 : 0));
    sectors::CloseTarget();
    platform::SetHost(&host);
  }
}

TEST_F(BadSectors, ErrorsByKind) {
  struct Case {
    int error;
    platform::ReadFault fault;
  } cases[] = {
      {EIO, platform::ReadFault::Unreadable},       {ENODATA, platform::ReadFault::Unreadable},
      {ETIMEDOUT, platform::ReadFault::Unreadable}, {EILSEQ, platform::ReadFault::Unreadable},
      {ENOLINK, platform::ReadFault::Unreadable},   {EREMOTEIO, platform::ReadFault::Unreadable},
      {ENODEV, platform::ReadFault::DriveGone},     {ENXIO, platform::ReadFault::DriveGone},
      {ENOMEDIUM, platform::ReadFault::DriveGone},  {EBADF, platform::ReadFault::Other}};
  OpenPatternFile(20);
  int64_t sector = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    host.PlanReadFault(sector, {c.error, -1, 0});
    sectors::CurrentSector = static_cast<int32_t>(sector);
    const sectors::SectorRead read = sectors::ReadSectorData();
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.status, sectors::ReadStatus::ReadFailed);
    // Only an unreadable sector joins the set, and only it is tried again.
    const bool unreadable = c.fault == platform::ReadFault::Unreadable;
    EXPECT_EQ(sectors::SectorKnownBad(sector), unreadable);
    EXPECT_EQ(host.ReadAttempts(sector), unreadable ? 2 : 1);
    ++sector;
  }
}

TEST_F(BadSectors, AKeyStopsTheRetriesAfterTheAttemptInHand) {
  ScopedEnv retries("DEXLON_RETRIES", "50");
  host.PlanReadFault(3, {EIO, -1, 2000});
  host.Pause(3000).Key("x");
  OpenPatternFile(10);
  sectors::CurrentSector = 3;
  sectors::ReadSectorData();
  EXPECT_EQ(host.ReadAttempts(3), 2) << "the key arrived during the second attempt";
  EXPECT_TRUE(sectors::SectorKnownBad(3));
  EXPECT_TRUE(platform::BiosKeyWaiting()) << "the key stays for the work";
}

// A 4096-byte block fails as a whole: its eight sectors join the set.
TEST_F(BadSectors, ABadLogicalBlockMarksItsEightSectors) {
  OpenPatternFile(40);
  sectors::LogicalBlock = 4096;
  host.PlanReadFault(19);
  sectors::CurrentSector = 19;
  sectors::ReadSectorData();
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{16, 23}}));
  // The user's retry takes the whole block out, and puts it back when it fails.
  sectors::CurrentSector = 17;
  sectors::RetryCurrentSector();
  EXPECT_EQ(host.ReadAttempts(19), 2) << "sector 17 is read, not 19";
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{}));
}

// A run passes the set without reading it, and reads the rest of a failed
// transfer one sector at a time.
TEST_F(BadSectors, RunsSkipTheSetAndSettleAFailedTransfer) {
  OpenPatternFile(64);
  host.PlanReadFault(10);
  host.PlanReadFault(11);
  std::vector<uint8_t> buffer(64 * 512, 0xEE);
  EXPECT_EQ(sectors::ReadSectorRun(buffer.data(), 0, 64), 64);
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{10, 11}}));
  EXPECT_EQ(host.ReadAttempts(10), 2) << "the transfer, then a read of its own";
  EXPECT_EQ(host.ReadAttempts(11), 1);
  for (int s : {9, 12, 63}) EXPECT_EQ(buffer[s * 512], testing_support::PatternByte(s * 512)) << s;
  EXPECT_EQ(buffer[10 * 512], 0);
  EXPECT_EQ(buffer[11 * 512 + 511], 0);
  // Again: the set is passed, nothing reaches the two sectors.
  EXPECT_EQ(sectors::ReadSectorRun(buffer.data(), 0, 64), 64);
  EXPECT_EQ(host.ReadAttempts(10), 2);
  EXPECT_EQ(host.ReadAttempts(11), 1);
  EXPECT_EQ(buffer[12 * 512], testing_support::PatternByte(12 * 512));
}

// The two sides of a comparison are two targets: each its own logical
// block (the target taken here for a device of 4096-byte blocks, the
// comparison target a file of 512-byte ones) and its own set; Ctrl-W
// shows the other's.
TEST_F(BadSectors, EachSideOfAComparisonHasItsOwnBlocksAndSet) {
  OpenPatternFile(40);
  const std::string other = dir / "other.bin";
  testing_support::WritePatternFile(other, 40 * 512);
  uint16_t code = 0;
  ASSERT_EQ(sectors::OpenComparisonByName(other, code), sectors::ComparisonOpen::Opened);
  sectors::LogicalBlock = 4096;
  host.PlanReadFault(19, {EIO, 2, 0});  // the target's read and its retry
  sectors::CurrentSector = 19;
  sectors::ReadSectorData();
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{16, 23}}));
  sectors::SwapComparison();
  EXPECT_EQ(sectors::LogicalBlock, 512);
  EXPECT_EQ(sectors::BadSectorCount(), 0) << "the other side's set";
  host.PlanReadFault(20, {EIO, 2, 0});
  sectors::CurrentSector = 20;
  sectors::ReadSectorData();
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{20, 20}}))
      << "a sector of its own, not a block of the target's";
  sectors::SwapComparison();
  EXPECT_EQ(sectors::LogicalBlock, 4096);
  EXPECT_EQ(sectors::BadSectorRanges(), (std::vector<BadSectorRange>{{16, 23}}));
}

// A drive that goes away ends the run where it went.
TEST_F(BadSectors, ARunStopsWhereTheDriveWentAway) {
  OpenPatternFile(64);
  host.PlanReadFault(20, {ENODEV, -1, 0});
  std::vector<uint8_t> buffer(64 * 512);
  EXPECT_EQ(sectors::ReadSectorRun(buffer.data(), 0, 64), 20);
  EXPECT_EQ(sectors::BadSectorCount(), 0);
}

}  // namespace
