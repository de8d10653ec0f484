// The edit-mode key bar, message boxes and tones, drawn directly on the
// headless host.
#include <gtest/gtest.h>

#include "config/colour_scheme.h"
#include "platform/clock.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "tests/support/editor_test.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/feedback.h"
#include "view/key_bars.h"
#include "view/main_screen_input.h"

namespace {

using platform::HeadlessHost;
using testing_support::Attrs;
using testing_support::Cells;

// Calls the view functions directly, without running the program, so SetUp has to provide the
// screen, mouse, toolkit and colours itself. The mouse driver is installed before the toolkit
// starts, and the mouse test relies on ui::MouseEnabled having come out true.
class BarsAndFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetProgramState();
    platform::SetHost(&host);
    platform::InstallMouseDriver(true);
    ui::InitToolkit();
    config::ApplyColourScheme(true);
  }
  // The host is a member of the fixture, so the global pointer to it is cleared before the member
  // is destroyed.
  void TearDown() override {
    platform::SetHost(nullptr);
    testing_support::ResetProgramState();
  }
  HeadlessHost host;
};

TEST_F(BarsAndFeedback, EditKeyBarCoversTheReadKeyBar) {
  view::DrawReadKeyBar();
  // Both bars fill the same 76 cells from column 3, so each one replaces the other without a clear
  // in between.
  view::DrawEditKeyBar();
  EXPECT_EQ(Cells(25, 3, 76),
            " Tab:Hex ↔ ASCII  F3:Return to Read mode  F4:Write sector to disk  F10:Help ");
  EXPECT_EQ(Attrs(25, 3, 5), (std::vector<uint8_t>{0x4F, 0x4F, 0x4F, 0x4F, 0x4E}));
  EXPECT_EQ(HeadlessHost::Attr(25, 12), 0x4F);  // the arrow
  EXPECT_EQ(HeadlessHost::Attr(25, 13), 0x4E);
  view::DrawReadKeyBar();
  EXPECT_EQ(Cells(25, 3, 76),
            " F1:Save F2:Write F3:Edit F4:Seek F5:New F6:►Hex F7:ASCII F8:►Text F10:Help ");
}

TEST_F(BarsAndFeedback, BeepsAreBackToBackAndClickIsShort) {
  // A count of zero or less sounds nothing, so the three Beep calls leave three tones and the
  // click adds the fourth.
  view::Beep(3);
  view::Beep(0);
  view::Beep(-2);
  view::Click();
  EXPECT_EQ(host.Tones(),
            (std::vector<platform::ToneRecord>{{975, 190}, {975, 190}, {975, 190}, {1000, 10}}));
}

TEST_F(BarsAndFeedback, MessageIsCentredAndGoesAtAKey) {
  std::string before = HeadlessHost::ScreenText();
  ui::SetCursorShape(0);
  // The script is queued first because ShowMessage blocks: the check runs while the box is up, and
  // Enter then closes it.
  host.Pause(5)
      .Check([] {
        // "File not found:  try again!" is 27 characters: box at column 25.
        EXPECT_EQ(Cells(12, 27, 27), "File not found:  try again!");
        // The right edge is 25 + 27 + 4 = 56, the text starting two columns inside the frame; 25 +
        // 56 = 81 means equal margins on an 80-column row.
        EXPECT_EQ(HeadlessHost::Char(10, 25), 0xD5);
        EXPECT_EQ(HeadlessHost::Char(10, 56), 0xB8);
        EXPECT_EQ(HeadlessHost::Char(14, 25), 0xD4);
        EXPECT_EQ(HeadlessHost::Attr(12, 27), 0x1F);
        EXPECT_EQ(HeadlessHost::Attr(11, 26), 0x1E);
      })
      .Key("Enter");
  view::ShowMessage("File not found:  try again!", 0x1E, 0x1F, 3, 3);
  EXPECT_EQ(HeadlessHost::ScreenText(), before);
  EXPECT_EQ(ui::OpenWindowCount(), 0);
  EXPECT_EQ(host.Tones().size(), 3u);
  EXPECT_TRUE(platform::CursorHidden()) << "the cursor stays as the caller had it";
}

// The text inside the box on a row: its ASCII characters, the frame (and
// anything else drawn in line glyphs) and the blanks at either end left out.
std::string BoxText(int row) {
  std::string text;
  // Bytes of frame glyphs fail this range whether char is signed (negative) or unsigned (above
  // '~').
  for (char c : HeadlessHost::Line(row))
    if (c >= ' ' && c <= '~') text += c;
  const size_t first = text.find_first_not_of(' ');
  // A blank row has no first character, and substr at npos would throw.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST_F(BarsAndFeedback, ALongTextGoesOnTwoLinesWithItsEndKept) {
  // 89 characters: the count at the end would be lost if the text were cut
  // at the box's 72 columns.
  const std::string text =
      "Sectors 4294967296 to 42949672959 compared: 1234 differ, 56 unknown (unreadable) of 789012";
  struct Case {
    const char* name;
    void (*show)(const std::string&);
  };
  const Case cases[] = {
      {"notice", [](const std::string& t) { view::ShowNotice(t, 3); }},
      {"message", [](const std::string& t) { view::ShowMessage(t, 0x1E, 0x1F, 3, 0); }},
  };
  for (const Case& c : cases) {
    std::string first, second;
    host.Pause(5)
        .Check([&] {
          // Copied out while the box is up, because closing it takes the text off the screen.
          first = BoxText(12);
          second = BoxText(13);
        })
        .Key("Enter");
    c.show(text);
    // Joining the lines with one blank rebuilds the text exactly, so the break falls at a blank
    // and nothing is cut.
    EXPECT_EQ(first + " " + second, text) << c.name;
    EXPECT_LE(first.size(), 72u) << c.name;
    EXPECT_EQ(ui::OpenWindowCount(), 0) << c.name;
    platform::ResetKeyboard();
  }
}

TEST_F(BarsAndFeedback, MessageEndsAfterItsSecondsWithoutAKey) {
  uint32_t start = platform::MillisecondsNow();
  view::ShowMessage("Wait", 0x1E, 0x1F, 3, 0);
  uint32_t elapsed = platform::MillisecondsNow() - start;
  // The fourth argument is 3, yet the wait may end up to a second early.
  EXPECT_GE(elapsed, 2000u);
  EXPECT_LE(elapsed, 3000u);
  EXPECT_TRUE(host.Tones().empty());
}

}  // namespace

namespace {

TEST_F(BarsAndFeedback, MouseSpotsOfTheKeyBarAndThePositionBar) {
  ASSERT_TRUE(ui::MouseEnabled);
  struct Case {
    int row, col;
    // The codes are 256 plus the PC scan code: F1 is 256 + 59 = 315, Shift-F1 340 and Alt-F1 360,
    // for the left, right and both buttons. Where there is no spot the result is minus the button
    // number, and the track's ends give the same code for all three.
    ui::KeyCode left, right, both;
  } cases[] = {
      {25, 4, 315, 340, 360},  {25, 10, 315, 340, 360},  // F1:Save, both ends
      {25, 12, 316, 341, 361}, {25, 19, 316, 341, 361},  // F2:Write
      {25, 21, 317, 342, 362}, {25, 29, 318, 343, 363}, {25, 37, 319, 344, 364},
      {25, 42, 319, 344, 364}, {25, 44, 320, 345, 365}, {25, 52, 321, 346, 366},
      {25, 59, 321, 346, 366}, {25, 61, 322, 347, 367}, {25, 68, 322, 347, 367},
      {25, 70, 324, 349, 369}, {25, 77, 324, 349, 369}, {25, 3, -1, -2, -3},  // the blank before F1
      {25, 11, -1, -2, -3},    {25, 20, -1, -2, -3},    {25, 69, -1, -2, -3},
      {25, 78, -1, -2, -3},    {4, 2, 327, 327, 327},  // the track's ends: Home, End
      {23, 2, 335, 335, 335},  {12, 2, -1, -2, -3},     {10, 30, -1, -2, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.col);
    host.Click(c.row, c.col, 1).Click(c.row, c.col, 2).Click(c.row, c.col, 3);
    EXPECT_EQ(view::MainScreenInput(), c.left);
    EXPECT_EQ(view::MainScreenInput(), c.right);
    EXPECT_EQ(view::MainScreenInput(), c.both);
  }
  // The arrows repeat while held (no wait for the release).
  host.Press(24, 2).Pause(1000);
  EXPECT_EQ(view::MainScreenInput(), 336);
  EXPECT_EQ(view::MainScreenInput(), 336);
  host.Release(24, 2).Click(3, 2);
  ui::KeyCode next = 336;
  // Repeats of 336 still to come are read before the up arrow's 328; the limit of 20 keeps an
  // endless repeat from hanging the test.
  int repeats = 0;
  while (next == 336 && repeats++ < 20) next = view::MainScreenInput();
  EXPECT_EQ(next, 328);
  EXPECT_GT(repeats, 5) << "about ten a second while held for a second";
  // A key wins.
  host.Key("PgDn");
  EXPECT_EQ(view::MainScreenInput(), 337);
}

}  // namespace
