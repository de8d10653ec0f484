// An unreadable sector on the main screen: a mark in place of bytes it does
// not have, (BAD) on the status row, never read again by a move, and a
// write question that says what the sector is.
#include <gtest/gtest.h>

#include <cerrno>

#include "config/colour_scheme.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::EditorTest;

class UnreadableSector : public EditorTest {};

TEST_F(UnreadableSector, ShowsAMarkAndBadAndIsNotReadAgainByAMove) {
  const std::string file = PatternFile("disk.bin", 4 * 512);
  host.PlanReadFault(1);
  host.Key("PgDn")
      .Pause(5)
      .Check([] {
        // A single move keeps its "Read Error!" pause.
        EXPECT_EQ(Cells(2, 64, 11), "Read Error!");
      })
      .Pause(3500)
      .Check([&] {
        EXPECT_EQ(Cells(3, 7, 8), "????????");
        EXPECT_EQ(HeadlessHost::Attr(3, 7), config::RoleAttr(config::RoleWait));
        EXPECT_EQ(HeadlessHost::Char(3, 56), 0xB1);
        EXPECT_EQ(HeadlessHost::Attr(24, 56), config::RoleAttr(config::RoleWait));
        EXPECT_EQ(Cells(2, 70, 5), "(BAD)");
        EXPECT_EQ(sectors::SectorBuffer[0], 0) << "the buffer holds zeros";
        EXPECT_EQ(host.ReadAttempts(1), 2);
      })
      .Key("PgDn")
      .Pause(5)
      .Check([] {
        // The next sector shows its own bytes, in the dump's own colours.
        EXPECT_NE(Cells(3, 7, 2), "??");
        EXPECT_NE(HeadlessHost::Attr(3, 7), config::RoleAttr(config::RoleWait));
        EXPECT_EQ(Cells(2, 70, 5), "     ");
      })
      .Key("PgUp")
      .Pause(3500)
      .Check([&] {
        EXPECT_EQ(Cells(2, 70, 5), "(BAD)");
        EXPECT_EQ(host.ReadAttempts(1), 2) << "a sector of the set is not read again";
      })
      // Writing it stays possible, and the question says what it is.
      .Keys("F3 4 1 F4")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(11, 22, 38), "This sector is UNREADABLE on the disk."); })
      .Key("y")
      .Pause(5)
      .Check([] {
        // Written: it holds the bytes now, and leaves the set.
        EXPECT_EQ(Cells(3, 7, 4), "4100");
        EXPECT_EQ(Cells(2, 70, 5), "     ");
        EXPECT_FALSE(sectors::SectorKnownBad(1));
      })
      .Keys("Esc y");
  Run({file});
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(file);
  EXPECT_EQ(bytes[512], 0x41);
  EXPECT_EQ(bytes[513], 0) << "the rest of the written sector is the zeros it showed";
}

// The first and last sectors keep TOF and EOF only while they read.
TEST_F(UnreadableSector, BadTakesThePlaceOfTofAndEof) {
  const std::string file = PatternFile("disk.bin", 3 * 512);
  host.PlanReadFault(0).PlanReadFault(2);
  host.Pause(3500)
      .Check([] { EXPECT_EQ(Cells(2, 70, 5), "(BAD)"); })
      .Key("End")
      .Pause(3500)
      .Check([] { EXPECT_EQ(Cells(2, 70, 5), "(BAD)"); })
      .Key("PgUp")
      .Pause(5)
      .Check([] { EXPECT_EQ(Cells(2, 70, 5), "     "); })
      .Keys("Esc y");
  Run({file});
}

// A write the device refuses (the fault plan's write fault): told with its
// cause, and the target keeps its bytes.
TEST_F(UnreadableSector, AWriteTheDeviceRefusesIsToldAndChangesNothing) {
  const std::string file = PatternFile("disk.bin", 4 * 512);
  const std::vector<uint8_t> before = testing_support::ReadBytes(file);
  host.PlanWriteFault(2);
  host.Keys("PgDn PgDn F3 4 1 F4 y")
      .Pause(5)
      .Check([] {
        EXPECT_NE(HeadlessHost::ScreenText().find("Sector 2 NOT written: Disk write error!"),
                  std::string::npos)
            << HeadlessHost::ScreenText();
      })
      .Pause(5000)
      .Keys("Esc Esc y");
  Run({file});
  EXPECT_EQ(testing_support::ReadBytes(file), before);
}

}  // namespace
