// The edit-mode key bar, message boxes and tones, drawn directly on the
// headless host.
#include <gtest/gtest.h>

#include "config/colour_scheme.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "tests/support/editor_test.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/feedback.h"
#include "view/key_bars.h"

namespace {

using platform::HeadlessHost;
using testing_support::Attrs;
using testing_support::Cells;

class BarsAndFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetProgramState();
    platform::SetHost(&host);
    ui::InitToolkit();
    config::ApplyColourScheme(true);
  }
  void TearDown() override {
    platform::SetHost(nullptr);
    testing_support::ResetProgramState();
  }
  HeadlessHost host;
};

TEST_F(BarsAndFeedback, EditKeyBarCoversTheReadKeyBar) {
  view::DrawReadKeyBar();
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
  host.Pause(5)
      .Check([] {
        // "File not found:  try again!" is 27 characters: box at column 25.
        EXPECT_EQ(Cells(12, 27, 27), "File not found:  try again!");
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

TEST_F(BarsAndFeedback, MessageEndsAfterItsSecondsWithoutAKey) {
  uint32_t start = platform::MillisecondsNow();
  view::ShowMessage("Wait", 0x1E, 0x1F, 3, 0);
  uint32_t elapsed = platform::MillisecondsNow() - start;
  EXPECT_GE(elapsed, 2000u);
  EXPECT_LE(elapsed, 3000u);
  EXPECT_TRUE(host.Tones().empty());
}

}  // namespace
