/*
 * Checks the mouse layer: finding the driver, turning a click into a hot zone's key, and waiting
 * for mouse and keyboard together. Input arrives in two ways: ReportMouse changes the mouse state
 * at once and counts rows and columns from 0, while the host's script counts from 1 and plays
 * while WaitInput blocks. LookupHotZone judges the state last reported against the zone table, so
 * a test sets up its zones before it looks up or waits.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "toolkit_fixture.h"

namespace {

class MouseTest : public ToolkitTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because InitToolkit looks for the mouse driver and installs its
    // handler there.
    ToolkitTest::SetUp();
    ui::InitToolkit();
  }
  // Row 25, columns 4 to 10: offsets 3846 to 3858.
  static void KeyBarZone(bool waitRelease) {
    ui::ClearHotZones();
    // An offset is ((row - 1) * 80 + column - 1) * 2, so column 4 of row 25 gives (1920 + 3) * 2 =
    // 3846.
    ui::SetHotZone(1, 25, 4, 10, 315, waitRelease);
  }
};

TEST_F(MouseTest, InitFindsTheDriverAndSetsUpThePointer) {
  EXPECT_TRUE(ui::MousePresent);
  EXPECT_TRUE(ui::MouseEnabled);
  EXPECT_FALSE(ui::MouseShown);
  // These values stand until the first report arrives.
  EXPECT_EQ(ui::MouseRow, 255);
  EXPECT_EQ(ui::MouseCol, 255);
  EXPECT_EQ(ui::MouseOffset, 65535);
  EXPECT_EQ(platform::MouseDriver.handlerMask, 31);
  EXPECT_NE(platform::MouseDriver.handler, nullptr);
  EXPECT_EQ(platform::MouseDriver.screenMask, 0x70FF);
  EXPECT_EQ(platform::MouseDriver.pointerMask, 0x7000);

  platform::ReportMouse(2, 24, 0);
  EXPECT_EQ(ui::MouseRow, 24);
  EXPECT_EQ(ui::MouseCol, 0);
  EXPECT_EQ(ui::MouseButtons, 2);
  EXPECT_EQ(ui::MouseOffset, 3840);

  ui::MouseDone();
  EXPECT_FALSE(ui::MousePresent);
  EXPECT_EQ(platform::MouseDriver.handler, nullptr);
  ui::MouseShow();
  EXPECT_FALSE(platform::MousePointerVisible());
}

TEST_F(MouseTest, ZoneTableOffsets) {
  // Zones are numbered from 1, so zone 3 is entry 2 of the table.
  ui::SetHotZone(3, 25, 4, 10, 315, false);
  EXPECT_EQ(ui::HotZones[2].StartOffset, 3846);
  EXPECT_EQ(ui::HotZones[2].EndOffset, 3858);
  EXPECT_EQ(ui::HotZones[2].ZoneKey, 315);
  EXPECT_EQ(ui::HotZones[2].WaitRelease, 0);
  ui::ClearHotZones();
  for (const ui::HotZone& zone : ui::HotZones) EXPECT_EQ(zone.StartOffset, 0);
}

TEST_F(MouseTest, ClickOnAZoneWaitsForTheReleaseAndGivesItsKey) {
  KeyBarZone(true);
  host.Press(25, 7).Pause(700).Release(25, 7);
  uint32_t start = platform::MillisecondsNow();
  EXPECT_EQ(ui::WaitInput(), 315);
  EXPECT_EQ(ui::MouseButtons, 0);
  // The host's clock moves with the script, so 700 ms shows that the key came at the release and
  // not at the press.
  EXPECT_EQ(platform::MillisecondsNow() - start, 700u);
}

TEST_F(MouseTest, LookupGivesMinusTheButtonsOutsideEveryZone) {
  KeyBarZone(true);
  struct Case {
    int row, col;
    uint16_t buttons;
    ui::KeyCode result;
  };
  // Columns 3 and 11 are just outside the zone, 4 and 10 are its inclusive ends.
  for (const Case& c :
       {Case{25, 11, 1, -1}, Case{25, 11, 2, -2}, Case{25, 11, 3, -3}, Case{25, 3, 4, -4},
        Case{24, 7, 1, -1}, Case{25, 4, 2, 315}, Case{25, 10, 1, 315}}) {
    platform::ReportMouse(c.buttons, c.row - 1, c.col - 1);
    EXPECT_EQ(ui::LookupHotZone(), c.result) << c.row << "," << c.col;
    platform::ReportMouse(0, c.row - 1, c.col - 1);
  }
  ui::ClearHotZones();
  platform::ReportMouse(1, 24, 6);
  EXPECT_EQ(ui::LookupHotZone(), -1);
}

TEST_F(MouseTest, FirstZoneWinsAndAnEmptyEntryEndsTheTable) {
  ui::SetHotZone(1, 10, 1, 40, 100, true);
  ui::SetHotZone(2, 10, 20, 60, 200, false);
  ui::SetHotZone(4, 10, 50, 60, 400, true);  // hidden behind empty entry 3
  // Column 30 lies in zones 1 and 2, and the lower number wins.
  platform::ReportMouse(1, 9, 29);
  EXPECT_EQ(ui::LookupHotZone(), 100);
  platform::ReportMouse(1, 9, 44);
  EXPECT_EQ(ui::LookupHotZone(), 200);
  EXPECT_FALSE(ui::WaitRelease);  // the zone's own flag replaces it
  platform::ReportMouse(1, 9, 54);
  EXPECT_EQ(ui::LookupHotZone(), 200);
  platform::ReportMouse(1, 9, 70);
  EXPECT_EQ(ui::LookupHotZone(), -1);
  // With zone 2 moved away, column 55 lies only in zone 4, and the search stops at empty entry 3
  // before reaching it.
  ui::SetHotZone(2, 10, 70, 71, 200, false);
  platform::ReportMouse(1, 9, 54);
  EXPECT_EQ(ui::LookupHotZone(), -1);
}

TEST_F(MouseTest, HeldButtonOnARepeatingZoneRepeatsTenTimesASecond) {
  KeyBarZone(false);
  host.Press(25, 7).Pause(1000).Release(25, 7);
  int repeats = 0;
  // The loop has no end of its own; the host throws ScriptEnded once WaitInput waits with nothing
  // left to play.
  try {
    for (;;) {
      EXPECT_EQ(ui::WaitInput(), 315);
      ++repeats;
    }
  } catch (const platform::ScriptEnded&) {
  }
  EXPECT_EQ(repeats, 10);
}

TEST_F(MouseTest, KeyTypedDuringAClickWins) {
  KeyBarZone(true);
  // Esc arrives while the button is still down on a zone that waits for its release.
  host.Press(25, 7).Key("Esc").Pause(100).Release(25, 7);
  EXPECT_EQ(ui::WaitInput(), 27);
  EXPECT_EQ(platform::QueuedKeys(), 0);
}

TEST_F(MouseTest, KeyWithoutAClick) {
  KeyBarZone(true);
  host.Move(25, 7).Pause(300).Key("F2");
  EXPECT_EQ(ui::WaitInput(), 316);
}

TEST_F(MouseTest, WaitingBlocksInsteadOfPolling) {
  // Each block in the host presents the screen once; a spinning wait would
  // present (or poll) thousands of times over a minute of idleness.
  KeyBarZone(true);
  host.Pause(60000).Press(25, 7).Pause(60000).Release(25, 7);
  EXPECT_EQ(ui::WaitInput(), 315);
  EXPECT_LE(host.Presents(), 4);
}

TEST_F(MouseTest, WithoutADriverWaitInputReadsTheKeyboard) {
  // The driver is removed between reset and start because InitToolkit is what looks for it.
  ui::ResetToolkit();
  platform::InstallMouseDriver(false);
  ui::InitToolkit();
  EXPECT_FALSE(ui::MouseEnabled);
  KeyBarZone(true);
  host.Press(25, 7).Release(25, 7).Key("Esc");
  EXPECT_EQ(ui::WaitInput(), 27);
  EXPECT_EQ(ui::MouseButtons, 0);
  ui::MouseShow();
  EXPECT_FALSE(ui::MouseShown);
}

// A mouse driver counts show and hide calls, so a doubled call passed on to it would need a
// doubled answer. Here one hide must undo two shows, and one show must undo two hides.
TEST_F(MouseTest, ShowAndHideKeepTheDriverBalanced) {
  ui::MouseShow();
  ui::MouseShow();
  EXPECT_TRUE(platform::MousePointerVisible());
  ui::MouseHide();
  EXPECT_FALSE(ui::MouseShown);
  EXPECT_FALSE(platform::MousePointerVisible());
  ui::MouseHide();
  ui::MouseShow();
  EXPECT_TRUE(platform::MousePointerVisible());
}

}  // namespace
