// The scan through the target: the runs of sectors it reads at once and
// the sectors it reads one by one, the end of a file, an empty target, and
// unreadable sectors on a drive.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

#include "search/search_state.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"
#include "tests/search/search_fixture.h"
#include "tests/support/screen_golden.h"
#include "view/status_line.h"

namespace {

using platform::HeadlessHost;
using platform::ToneRecord;
using search_testing::FindHexKeys;
using search_testing::FindTextKeys;
using search_testing::FoundOffsets;
using search_testing::Plant;
using search_testing::Sectors;
using testing_support::Cells;

const ToneRecord ClickTone{1000, 10};

class Scan : public testing_support::EditorTest {};

// Matches at the edges of the 512-sector runs and in a short last sector
// read by itself: each is found, in order, by Shift-F8.
TEST_F(Scan, MatchesAtTheEdgesOfRunsAndInTheLastSector) {
  std::vector<uint8_t> bytes = Sectors(1300, 0x20);
  const int planted[] = {0, 511, 512, 1023, 1024, 1298};
  for (int s : planted) Plant(bytes, s, s % 2 ? 505 : 0, "marker!");
  bytes.resize(1299 * 512 + 100);  // sector 1299 holds 100 bytes
  Plant(bytes, 1299, 90, "marker!");
  std::string file = BytesFile("runs.bin", bytes);
  FindTextKeys(host, "marker!");
  host.Key("n");
  for (int s : planted) {
    host.Pause(5).Check([s] {
      EXPECT_EQ(sectors::CurrentSector, s);
      EXPECT_EQ(FoundOffsets().front(), s % 2 ? 505 : 0);
    });
    host.Key("S-F8");
  }
  host.Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 1299);
    EXPECT_EQ(sectors::ValidBytes, 100);
    EXPECT_EQ(FoundOffsets(), (std::vector<int>{90, 91, 92, 93, 94, 95, 96}));
  });
  Run({file});
}

// While a long scan runs, the status row counts the sectors, and what it
// shows reaches the screen (here each run of sectors takes 10 ms).
TEST_F(Scan, TheStatusRowCountsWhileTheScanRuns) {
  std::string file = BytesFile("long.bin", Sectors(20000, 0x20));
  std::vector<int32_t> shown;
  host.SetWorkStep(10);
  host.OnPresent([&] {
    const std::string text = Cells(2, 35, 8);
    if (HeadlessHost::Line(10).find("Searching for") != std::string::npos)
      shown.push_back(std::stoi(text));
  });
  FindTextKeys(host, "absent");
  host.Key("n").Pause(5).Check([&] {
    ASSERT_GE(shown.size(), 4u);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_LT(shown.front(), 19999);
    EXPECT_EQ(Cells(12, 25, 15), "Text NOT found.");
  });
  Run({file});
}

// The zeros after the end of a file's short last sector are not the file's:
// "74 00" is not in a file that ends in 74, though 74 is.
TEST_F(Scan, NothingMatchesPastTheEndOfTheFile) {
  std::vector<uint8_t> bytes = Sectors(2, 0x20);
  bytes.push_back(0x74);
  std::string file = BytesFile("ends-in-74.bin", bytes);
  FindHexKeys(host, "74 00");
  host.Pause(5).Check([] { EXPECT_EQ(Cells(12, 25, 15), "Text NOT found."); }).Key("Space");
  FindHexKeys(host, "74");
  host.Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 2);
    EXPECT_EQ(FoundOffsets(), std::vector<int>{0});
  });
  Run({file});
}

// An empty file has no sector to search: not found at once, no read at a
// negative position, no scan that never ends.
TEST_F(Scan, AnEmptyTargetSearchesNothing) {
  std::string file = BytesFile("empty.bin", {});
  FindTextKeys(host, "x", "", "7");
  host.Key("y")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(12, 25, 15), "Text NOT found.");
        EXPECT_EQ(sectors::CurrentSector, 0);
      })
      .Key("Space");
  FindHexKeys(host, "00");
  host.Pause(5)
      .Check([&] {
        EXPECT_EQ(Cells(12, 25, 15), "Text NOT found.");
        host.ClearTones();
      })
      .Key("Space")
      .Key("S-F8")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(host.Tones(), std::vector<ToneRecord>{ClickTone});
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        0 of       -1");
      });
  Run({file});
}

// A drive whose image lost its last sectors after it was opened: those
// sectors cannot be read. The run they are in is read again sector by
// sector; the scan never pauses on them, counts them on its window and
// reports them at its end, and a failed sector holds no match (its cleared
// buffer is all zeros).
class UnreadableSectors : public testing_support::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    image = dir / "floppy.img";
    testing_support::MakeFatImage(image, 1440);  // sectors 0 to 2879
    // Sectors 2860 to 2869 hold EEh: no zeros in the sectors that stay readable.
    ASSERT_EQ(testing_support::Run("printf '\\356%.0s' $(seq 5120) | dd of='" + image +
                                   "' bs=512 seek=2860 conv=notrunc status=none"),
              0);
  }
  // Cuts the image after sector 2869, while the program has it open.
  std::function<void()> Cut() {
    return [this] { ASSERT_EQ(truncate(image.c_str(), 2870 * 512), 0); };
  }
  std::string image;
};

TEST_F(UnreadableSectors, TheScanPassesThemWithoutAPauseAndCountsThem) {
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", image);
  host.Pause(5).Check(Cut());
  FindHexKeys(host, "00 00", "2860");
  host.Pause(5)
      .Check([&] {
        // No "Read Error!" pause: the scan is over, and says what it met.
        EXPECT_EQ(Cells(12, 30, 21), "10 sectors unreadable");
      })
      .Pause(3000)
      .Check([&] {
        EXPECT_EQ(Cells(12, 25, 15), "Text NOT found.");
        EXPECT_FALSE(search::MatchShown);
        EXPECT_EQ(view::ShownSector, 2879);
      });
  Run({"A:"});
}

// A slow failing sector of the fault plan: a key typed while the drive is
// busy with it stops its further attempts and the scan after it.
TEST_F(UnreadableSectors, AKeyDuringASlowSectorStopsTheScan) {
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", image);
  testing_support::ScopedEnv retries("DEXLON_RETRIES", "5");
  host.PlanReadFault(2870, {EIO, -1, 2000});
  FindTextKeys(host, "absent", "", "2850");
  host.Key("n").Pause(1500).Key("x").Pause(5).Check(
      [&] { EXPECT_EQ(Cells(12, 31, 19), "1 sector unreadable"); });
  host.Pause(3000).Check([&] {
    EXPECT_EQ(Cells(12, 25, 31), "Search ABORTED.  Press any key:");
    EXPECT_EQ(sectors::CurrentSector, 0);  // back at the sector of the command
    EXPECT_EQ(view::ShownSector, 2870);    // the last sector searched
    // The run reached it once, then one read of its own, stopped by the key.
    EXPECT_EQ(host.ReadAttempts(2870), 2);
    EXPECT_TRUE(sectors::SectorKnownBad(2870));
  });
  Run({"A:"});
}

// Sectors of the set are never read again: a second search over them
// sends nothing to the drive, and still counts them.
TEST_F(UnreadableSectors, ASecondScanReadsNoneOfTheSetAgain) {
  const std::string file = PatternFile("disk.bin", 2000 * 512);
  for (int s = 100; s <= 109; ++s) host.PlanReadFault(s);
  // The count stands on the window's lower edge while the scan goes on.
  std::string countShown;
  host.SetWorkStep(40);
  host.OnPresent([&] {
    if (countShown.empty() && Cells(11, 30, 16).find("Unreadable") != std::string::npos)
      countShown = Cells(11, 30, 16);
  });
  FindTextKeys(host, "absent", "", "0");
  host.Key("n").Pause(5).Check([&] {
    EXPECT_EQ(countShown, " Unreadable: 10 ");
    EXPECT_EQ(Cells(12, 30, 21), "10 sectors unreadable");
    EXPECT_EQ(sectors::BadSectorCount(), 10);
    // One transfer reached the first of them; each then one read of its
    // own (the default: one further attempt, the failed run counted).
    EXPECT_EQ(host.ReadAttempts(100), 2);
    for (int s = 100; s <= 109; ++s) EXPECT_LE(host.ReadAttempts(s), 2) << s;
  });
  host.Pause(3000).Key("Space");
  FindTextKeys(host, "absent", "", "0");
  host.Key("n").Pause(5).Check([&] {
    EXPECT_EQ(Cells(12, 30, 21), "10 sectors unreadable");
    EXPECT_EQ(host.ReadAttempts(100), 2);
    EXPECT_EQ(host.ReadAttempts(109), 1);
  });
  Run({file});
}

// The drive goes away under a search: the scan ends there with one
// message, nothing joins the set, and the program goes on.
TEST_F(UnreadableSectors, ADriveThatGoesAwayEndsTheScanWithOneMessage) {
  const std::string file = PatternFile("disk.bin", 2000 * 512);
  for (int s = 700; s < 2000; ++s) host.PlanReadFault(s, {ENODEV, -1, 0});
  FindTextKeys(host, "absent", "", "0");
  host.Key("n").Pause(5).Check([&] {
    EXPECT_EQ(Cells(12, 33, 15), "Drive not ready");
    EXPECT_EQ(sectors::BadSectorCount(), 0);
    EXPECT_EQ(host.ReadAttempts(700), 2) << "the run, then the sector alone: no retries";
    EXPECT_EQ(host.ReadAttempts(701), 0) << "nothing after it";
  });
  host.Pause(3000).Check([&] { EXPECT_EQ(Cells(12, 25, 31), "Search ABORTED.  Press any key:"); });
  host.Key("Space").Pause(5).Keys("Esc y");
  Run({file});
}

}  // namespace
