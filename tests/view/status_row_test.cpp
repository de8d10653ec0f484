// Row 2 for last sector numbers of 8 to 13 digits, decimal and hex, with a
// long name and the recovery indicator on: the sector text ends by column
// 57 whatever its width, "Mode:" and everything right of it never move, and
// the name is cut to leave one blank before the sector text. The rows of
// every case are kept together in one expected text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "tests/support/screen_golden.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::ExpectText;

// A name longer than the 20 characters the field ever shows.
constexpr char LongName[] = "backup-of-the-failing-disk-in-bay-3.img";

struct Target {
  const char* what;
  int64_t sectors;  // LastSector is one less
};

class StatusRow : public testing_support::EditorTest {
 protected:
  // Row 2 at the first and the last sector, decimal then hex, on a sparse
  // target of `sectors` sectors at `path`, a recovery file open.
  std::string RowsOf(const Target& target, const std::string& path) {
    testing_support::ResetProgramState();
    HeadlessHost h;
    std::string rows;
    auto take = [&](const char* where) {
      rows += std::string(target.what) + ", " + where + ":\n" + HeadlessHost::Line(2) + "\n";
      // The fixed parts stand where they always do.
      EXPECT_EQ(Cells(2, 58, 6), " Mode:") << where;
      EXPECT_EQ(Cells(2, 76, 3), "[S]") << where;
    };
    h.Key("F1")
        .Pause(5)
        .Type(dir / "saved.rec")
        .Key("Enter")
        .Pause(5)
        .Check([&] { take("decimal, first sector"); })
        .Key("End")
        .Pause(5)
        .Check([&] {
          EXPECT_EQ(sectors::CurrentSector, target.sectors - 1);
          take("decimal, last sector");
        })
        .Key("S-F7")
        .Pause(5)
        .Check([&] { take("hex, last sector"); })
        .Key("Home")
        .Pause(5)
        .Check([&] { take("hex, first sector"); })
        .Key("S-F7")
        .Pause(5)
        // Back in decimal the row is as it was at the start.
        .Check([&] { EXPECT_EQ(rows.find(HeadlessHost::Line(2)), rows.find(":\n") + 2); });
    testing_support::RunProgram(h, {path});
    EXPECT_TRUE(h.ScriptDone());
    std::remove((dir / "saved.rec").c_str());
    return rows;
  }
};

// Up to 10 digits the sparse files fit any file system that takes 5 TB.
TEST_F(StatusRow, EightToTenDigits) {
  const Target targets[] = {
      {"8 digits", 100000000},
      {"9 digits", 1000000000},
      {"10 digits (hex 9)", 10000000000},
  };
  std::string rows;
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    const std::string path = dir / LongName;
    ASSERT_EQ(
        testing_support::Run("truncate -s " + std::to_string(t.sectors * 512) + " '" + path + "'"),
        0);
    rows += RowsOf(t, path);
    std::remove(path.c_str());
  }
  ExpectText("view/screens/status_row_8_to_10_digits.txt", rows);
}

// Past 16 TiB, on tmpfs: a 20 TB disk, 10^12 sectors, and the highest
// reachable sector.
TEST_F(StatusRow, ElevenToThirteenDigits) {
  const Target targets[] = {
      {"11 digits (20 TiB, hex 9)", 42949672960},
      {"12 digits (hex 10)", 1000000000000},
      {"13 digits (2^40 sectors, hex 10)", int64_t{1} << 40},
  };
  std::string rows;
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    testing_support::HugeSparseFile huge =
        testing_support::MakeHugeSparseFile(static_cast<uint64_t>(t.sectors) * 512);
    if (!huge.whyNot.empty()) GTEST_SKIP() << huge.whyNot;
    const std::string path = huge.dir->path() + "/" + LongName;
    ASSERT_EQ(std::rename(huge.path.c_str(), path.c_str()), 0);
    rows += RowsOf(t, path);
  }
  ExpectText("view/screens/status_row_11_to_13_digits.txt", rows);
}

}  // namespace
