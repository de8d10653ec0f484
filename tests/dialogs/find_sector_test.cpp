// Ctrl-PgDn, Ctrl-PgUp and Shift-F6 on the main screen: the move to the
// next or previous sector with data over a sparse file's holes, the note of
// the sectors skipped, the end with the place kept, and the fill byte box.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;

class FindSector : public testing_support::EditorTest {
 protected:
  // A sparse file of `count` sectors with a text at each of `data`, and
  // `fill` bytes in the sectors of `filled`.
  std::string SparseFile(int64_t count, const std::vector<int64_t>& data,
                         const std::vector<int64_t>& filled = {}, uint8_t fill = 0xFF) {
    const std::string path = dir / "sparse.img";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, count * 512), 0);
    for (int64_t s : data) {
      const std::string text = "data at " + std::to_string(s);
      EXPECT_EQ(pwrite(fd, text.data(), text.size(), s * 512), static_cast<ssize_t>(text.size()));
    }
    const std::vector<uint8_t> bytes(512, fill);
    for (int64_t s : filled) EXPECT_EQ(pwrite(fd, bytes.data(), 512, s * 512), 512);
    close(fd);
    return path;
  }
  static std::string Note() { return HeadlessHost::Line(12); }
};

TEST_F(FindSector, NextAndPreviousDataOverHoles) {
  const std::string file = SparseFile(40000, {1000, 30000});
  host.Pause(5)
      .Key("C-PgDn")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 1000);
        EXPECT_EQ(Cells(3, 56, 12), "data at 1000");
        EXPECT_NE(Note().find("999 sectors skipped"), std::string::npos) << Note();
      })
      .Key("C-PgDn")  // ends the note and goes on at once
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 30000);
        EXPECT_NE(Note().find("28999 sectors skipped"), std::string::npos) << Note();
      })
      .Key("C-PgDn")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Note().find("No data after sector 30000"), std::string::npos) << Note();
        EXPECT_EQ(sectors::CurrentSector, 30000) << "the place is kept";
      })
      .Pause(2100)
      .Check([] { EXPECT_EQ(Cells(2, 27, 28), "Sector:    30000 of    39999"); })
      .Key("End")
      .Key("C-PgUp")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 30000);
        EXPECT_NE(Note().find("9998 sectors skipped"), std::string::npos) << Note();
      })
      .Key("C-PgUp")
      .Key("C-PgUp")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Note().find("No data before sector 1000"), std::string::npos) << Note();
        EXPECT_EQ(sectors::CurrentSector, 1000);
      })
      .Pause(2100)
      .Key("Esc")
      .Key("y");
  Run({file});
}

// Shift-F6 with FF: past the erased sectors to the first that is not all
// FF, a hole's sector (zeros) included; F2 goes backward; a text that is
// no byte is refused.
TEST_F(FindSector, TheFillByteBox) {
  const std::string file = SparseFile(4000, {3000}, {0, 1, 2, 3, 2000, 2001});
  host.Pause(5)
      .Key("S-F6")
      .Pause(5)
      .Check([] {
        EXPECT_NE(HeadlessHost::Line(10).find("Find a sector"), std::string::npos);
        EXPECT_EQ(Cells(12, 56, 2), "00");
      })
      .Key("C-e")
      .Type("ff")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 4) << "the first sector of the hole after the FF run";
        EXPECT_NE(Note().find("3 sectors skipped"), std::string::npos) << Note();
      })
      .Key("F4")
      .Key("C-e")
      .Type("2001")
      .Key("Enter")
      .Key("S-F6")
      .Check([] { EXPECT_EQ(Cells(12, 56, 2), "ff") << "the byte typed last"; })
      .Key("F2")
      .Pause(5)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 1999) << HeadlessHost::ScreenText(); })
      .Key("S-F6")
      .Key("C-e")
      .Type("00")
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 2000) << "00: the next sector with data"; })
      .Pause(2100)
      .Key("S-F6")
      .Key("C-e")
      .Type("g")
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Note().find("one or two hex digits"), std::string::npos) << Note();
        EXPECT_EQ(sectors::CurrentSector, 2000);
      })
      .Pause(3100)
      .Key("Esc")
      .Key("y");
  Run({file});
}

// A block device, a drive or a file system without holes is read: the
// window shows after a moment, the status row counts, and a key stops the
// walk at the last sector looked at.
TEST_F(FindSector, AReadScanShowsItsProgressAndAKeyStopsIt) {
  std::vector<uint8_t> zeros(100000 * 512, 0);
  const std::string file = BytesFile("zeros.img", zeros);  // written zeros: no holes
  std::vector<int64_t> shown;
  bool windowSeen = false;
  host.SetWorkStep(10);
  host.OnPresent([&] {
    if (HeadlessHost::Line(10).find("Looking for data") != std::string::npos) {
      windowSeen = true;
      shown.push_back(std::stoll(Cells(2, 35, 8)));
    }
  });
  host.Pause(5)
      .Key("C-PgDn")
      .Pause(400)
      .Key("x")
      .Pause(5)
      .Check([&] {
        EXPECT_TRUE(windowSeen);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_GT(shown.back(), shown.front());
        EXPECT_GT(sectors::CurrentSector, 0);
        EXPECT_LT(sectors::CurrentSector, 99999);
        EXPECT_NE(Note().find("Stopped:"), std::string::npos) << Note();
      })
      .Pause(2100)
      .Key("Esc")
      .Key("y");
  Run({file});
}

}  // namespace
