/*
 * Draws boxes, shadows, windows and scroll bars into the headless video memory and compares the
 * cells with expected code page bytes. The usual round paints a pattern, takes a snapshot and the
 * toolkit's State, opens windows, closes them and compares again. The text window, current
 * attribute, cursor and window stack are global, so the base fixture resets them around each test.
 * A box's height and width are distances to its far edge: row 10 with height 4 ends on row 14,
 * column 20 with width 40 on column 60.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "toolkit_fixture.h"

namespace {

using platform::HeadlessHost;

class WindowsTest : public ToolkitTest {
 protected:
  // What closing the last window must give back besides the screen cells; the defaulted comparison
  // lets one EXPECT_EQ check all three members.
  struct State {
    ui::Rect window;
    uint8_t attr;
    std::pair<int, int> cursor;
    bool operator==(const State&) const = default;
  };
  static State Now() { return {ui::TextWindow, ui::CurrentAttr, Cursor()}; }
  static void Scribble(int row) { ui::FillArea(row, 1, 1, 80, 0x5D, '~'); }
};

TEST_F(WindowsTest, WindowSavesItsBandDrawsBoxShadowTitleAndRestores) {
  // The pattern's attributes run from 0x10 to 0x6F, so a 0x07 found later can only come from the
  // shadow.
  PaintPattern();
  ui::SetTextWindow(3, 3, 70, 20);
  ui::CurrentAttr = 0x2A;
  ui::SetCursor(17, 33);
  State before = Now();
  auto screen = Snapshot();

  ui::OpenWindow(10, 20, 4, 40, 0x1F, 3, "Test", 0x4E, true, false);
  EXPECT_EQ(ui::OpenWindowCount(), 1);
  EXPECT_EQ(Chars(10, 20, 22), "\xD5\xCD\xCD");
  EXPECT_EQ(Chars(10, 59, 60), "\xCD\xB8");
  EXPECT_EQ(Chars(12, 20, 22), "\xB3  ");
  EXPECT_EQ(Chars(12, 59, 60), " \xB3");
  EXPECT_EQ(Chars(14, 20, 21), "\xD4\xCD");
  EXPECT_EQ(Chars(14, 59, 60), "\xCD\xBE");
  EXPECT_EQ(Attrs(12, 20, 60), std::string(41, '\x1F'));
  // Shadow: column 19, rows 11-15, and row 15, columns 20-58; characters stay.
  for (int row = 10; row <= 16; ++row)
    EXPECT_EQ(HeadlessHost::Attr(row, 19) == 0x07, row >= 11 && row <= 15) << row;
  for (int col = 18; col <= 61; ++col)
    EXPECT_EQ(HeadlessHost::Attr(15, col) == 0x07, col >= 19 && col <= 58) << col;
  EXPECT_EQ(HeadlessHost::Char(15, 30), screen[(14 * 80 + 29) * 2]);
  // Title: "[ Test ]", 8 cells from column 36, the text in its own attribute.
  EXPECT_EQ(Chars(10, 35, 44), "\xCD[ Test ]\xCD");
  EXPECT_EQ(Attrs(10, 36, 43), "\x1F\x1F\x4E\x4E\x4E\x4E\x1F\x1F");
  // The interior is the text window, the cursor at its top left.
  EXPECT_EQ(ui::TextWindow, (ui::Rect{21, 11, 59, 13}));
  EXPECT_EQ(Cursor(), std::make_pair(11, 21));

  // Rows 10-15 are saved: they come back; rows outside the band do not.
  Scribble(9);
  Scribble(10);
  Scribble(15);
  Scribble(16);
  ui::CurrentAttr = 0x13;
  ui::CloseWindow();
  EXPECT_EQ(ui::OpenWindowCount(), 0);
  EXPECT_EQ(Now(), before);
  for (int row : {9, 16}) EXPECT_EQ(HeadlessHost::Char(row, 1), '~') << row;
  Scribble(9);
  Scribble(16);
  auto restored = Snapshot();
  for (int row = 10; row <= 15; ++row)
    EXPECT_TRUE(std::equal(screen.begin() + (row - 1) * 160, screen.begin() + row * 160,
                           restored.begin() + (row - 1) * 160))
        << row;
}

TEST_F(WindowsTest, NestedWindowsCloseInnermostFirst) {
  PaintPattern();
  ui::CurrentAttr = 0x3F;
  ui::SetCursor(2, 2);
  State before = Now();
  auto bare = Snapshot();

  ui::OpenWindow(5, 10, 10, 50, 0x1F, 2, "Outer", 0x1E, true, false);
  ui::WriteText("outer text");
  ui::CurrentAttr = 0x71;
  auto withOuter = Snapshot();
  State outerState = Now();

  ui::OpenWindow(8, 20, 5, 30, 0x4F, 1, "", 0x4F, true, true);
  EXPECT_EQ(ui::OpenWindowCount(), 2);
  // Closing with another window still open restores cells and attribute, but derives the text
  // window from the closed box: columns 20 to 20 + 30 = 50, rows 8 - 1 = 7 to 8 + 5 + 1 = 14.
  ui::CloseWindow();
  EXPECT_EQ(Snapshot(), withOuter);
  EXPECT_EQ(ui::CurrentAttr, outerState.attr);
  // The text window becomes the inner window's band, the cursor its top left.
  EXPECT_EQ(ui::TextWindow, (ui::Rect{20, 7, 50, 14}));
  EXPECT_EQ(Cursor(), std::make_pair(7, 20));

  ui::CloseWindow();
  EXPECT_EQ(Snapshot(), bare);
  EXPECT_EQ(Now(), before);
  ui::CloseWindow();  // none open: nothing happens
  EXPECT_EQ(Now(), before);
}

TEST_F(WindowsTest, BandAtTheTopLeavesTheTextWindowOnClose) {
  // This window stays open underneath, because closing the last one would restore the base state
  // and hide what happens to the text window.
  ui::OpenWindow(5, 5, 10, 60, 0x1F, 1, "", 0, false, false);
  ui::SetTextWindow(2, 2, 30, 9);
  ui::OpenWindow(1, 10, 5, 20, 0x4F, 1, "", 0, false, false);  // band starts above row 1
  ui::CloseWindow();
  // The band's rectangle would start on row 0: the text window stays the
  // closed window's interior.
  EXPECT_EQ(ui::TextWindow, (ui::Rect{11, 2, 29, 5}));
}

TEST_F(WindowsTest, BaseStateIsTakenWhenAWindowOpensOnAnEmptyStack) {
  ui::SetTextWindow(1, 1, 40, 12);
  ui::CurrentAttr = 0x1E;
  ui::OpenWindow(5, 5, 4, 20, 0x70, 1, "", 0, false, false);
  ui::CloseWindow();

  // Text window and attribute both differ from the first round; a base kept from the earlier
  // opening would come back as columns 1 to 40 with attribute 0x1E.
  ui::SetTextWindow(41, 13, 80, 25);
  ui::CurrentAttr = 0x5F;
  ui::SetCursor(20, 60);
  State second = Now();
  ui::OpenWindow(3, 3, 10, 30, 0x70, 1, "", 0, false, false);
  // This one opens on a stack that is not empty, so it must not replace the base; otherwise the
  // last close would return the first window's interior.
  ui::OpenWindow(6, 6, 4, 10, 0x70, 1, "", 0, false, false);
  ui::CloseWindow();
  ui::CloseWindow();
  EXPECT_EQ(Now(), second);
}

TEST_F(WindowsTest, FrameStyles) {
  struct Case {
    int style;
    const char* chars;  // top, bottom, side, four corners
  };
  // Styles 1 to 5 have their own glyphs; 0 and 6, just outside that range, draw a blank frame but
  // still fill the interior and set the attribute.
  for (const Case& c :
       {Case{1, "\xC4\xC4\xB3\xDA\xBF\xC0\xD9"}, Case{2, "\xCD\xCD\xBA\xC9\xBB\xC8\xBC"},
        Case{3, "\xCD\xCD\xB3\xD5\xB8\xD4\xBE"}, Case{4, "\xDF\xDC\xDB\xDB\xDB\xDB\xDB"},
        Case{5, "\xDC\xDF\xDB\xDC\xDC\xDF\xDF"}, Case{0, "       "}, Case{6, "       "}}) {
    platform::ResetVideo(platform::ColourVideoMode);
    ui::FillArea(1, 1, 25, 80, 0x07, '.');
    ui::DrawBox(3, 4, 3, 5, 0x1B, c.style, false);
    const std::string got{
        static_cast<char>(HeadlessHost::Char(3, 6)), static_cast<char>(HeadlessHost::Char(6, 6)),
        static_cast<char>(HeadlessHost::Char(4, 4)), static_cast<char>(HeadlessHost::Char(3, 4)),
        static_cast<char>(HeadlessHost::Char(3, 9)), static_cast<char>(HeadlessHost::Char(6, 4)),
        static_cast<char>(HeadlessHost::Char(6, 9))};
    EXPECT_EQ(got, c.chars) << "style " << c.style;
    EXPECT_EQ(HeadlessHost::Char(5, 9), HeadlessHost::Char(4, 4)) << c.style;  // right side
    for (int col = 5; col <= 8; ++col) EXPECT_EQ(HeadlessHost::Char(4, col), ' ') << c.style;
    EXPECT_EQ(HeadlessHost::Attr(6, 9), 0x1B) << c.style;
    EXPECT_EQ(HeadlessHost::Char(7, 10), '.') << c.style;  // nothing beyond the box
    EXPECT_EQ(HeadlessHost::Attr(7, 10), 0x07) << c.style;
  }
}

TEST_F(WindowsTest, EmptyTitleDrawsNoBrackets) {
  ui::OpenWindow(5, 10, 4, 20, 0x1F, 1, "", 0x4E, false, false);
  EXPECT_EQ(HeadlessHost::Line(5).find('['), std::string::npos);
}

TEST_F(WindowsTest, ShadowAttributeFollowsTheCellLeftOfTheSecondRow) {
  for (uint8_t left : {uint8_t{0x07}, uint8_t{0x1F}, uint8_t{0x08}}) {
    platform::ResetVideo(platform::ColourVideoMode);
    ui::FillAttr(1, 1, 25, 80, 0x1F);
    ui::FillAttr(6, 9, 1, 1, left);
    ui::DrawBox(5, 10, 4, 20, 0x70, 1, true);
    // The whole shadow takes its attribute from the one cell at row 6, column 9: a 0x07 shadow
    // would not show against 0x07, so 0x08 is used there, even though the other cells are 0x1F.
    uint8_t expected = left == 0x07 ? 0x08 : 0x07;
    for (int row = 6; row <= 10; ++row) EXPECT_EQ(HeadlessHost::Attr(row, 9), expected);
    for (int col = 10; col <= 28; ++col) EXPECT_EQ(HeadlessHost::Attr(10, col), expected);
    EXPECT_EQ(HeadlessHost::Attr(10, 29), 0x1F);
  }
}

TEST_F(WindowsTest, ShadowStaysOnTheScreen) {
  PaintPattern();
  auto before = Snapshot();
  // A shadow in column 0 would land in memory on column 80 of the row above, hence the check of
  // that column on every row.
  ui::DrawBox(5, 1, 4, 10, 0x70, 1, true);  // left edge in column 1
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(HeadlessHost::Attr(row, 80), before[((row - 1) * 80 + 79) * 2 + 1]) << row;
  PaintPattern();
  // The shadow would need row 26, past the end of video memory; its side part is left out on row
  // 25 as well. Comparing rows 1 to 19 catches stray writes above the box.
  ui::DrawBox(20, 10, 5, 20, 0x70, 1, true);  // bottom edge on row 25
  EXPECT_EQ(HeadlessHost::Attr(25, 9), before[(24 * 80 + 8) * 2 + 1]);
  EXPECT_TRUE(
      std::equal(before.begin(), before.begin() + 19 * 160, platform::Video.memory.begin()));
  PaintPattern();
  ui::DrawBox(10, 3, 14, 20, 0x70, 1, true);  // bottom edge on row 24: shadow down to row 25
  EXPECT_EQ(HeadlessHost::Attr(25, 2), 0x07);
  EXPECT_EQ(HeadlessHost::Attr(25, 21), 0x07);
}

TEST_F(WindowsTest, WindowReachingBelowTheScreenSavesOnlyItsRows) {
  PaintPattern();
  auto before = Snapshot();
  // The box takes rows 1 to 25 and its shadow row would be 26, so the saved band has to be clipped
  // to the 25 rows that exist.
  ui::OpenWindow(1, 5, 24, 60, 0x1F, 2, "Full", 0x1E, true, true);
  ui::CloseWindow();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowsTest, ExplodeBoxGrowsInFramesToTheSamePicture) {
  struct Case {
    int height, width, frames;
  };
  // The frame count follows both dimensions: 4 by 40 and 10 by 10 each take five, and the smallest
  // box still takes one.
  for (const Case& c : {Case{4, 40, 5}, Case{10, 10, 5}, Case{1, 1, 1}, Case{20, 76, 10}}) {
    PaintPattern();
    ui::DrawBox(2, 3, c.height, c.width, 0x1F, 2, true);
    auto drawn = Snapshot();
    PaintPattern();
    ui::ExplodeBox(2, 3, c.height, c.width, 0x1F, 2, true);
    EXPECT_EQ(ui::LastExplodeFrames(), c.frames) << c.height << "x" << c.width;
    EXPECT_EQ(Snapshot(), drawn) << c.height << "x" << c.width;
  }
}

TEST_F(WindowsTest, ExplodeBoxPausesPerFrameOnlyOnMonochrome) {
  uint32_t start = platform::MillisecondsNow();
  ui::ExplodeBox(5, 10, 4, 40, 0x07, 1, false);
  EXPECT_EQ(platform::MillisecondsNow(), start);
  platform::ResetVideo(platform::MonoVideoMode);
  ui::InitToolkit();
  ui::ExplodeBox(5, 10, 4, 40, 0x07, 1, false);
  // The first reading of the clock still serves because the colour run took no time; 50 ms over
  // the five frames of a 4 by 40 box is 10 ms each.
  EXPECT_EQ(platform::MillisecondsNow() - start, 50u);
}

TEST_F(WindowsTest, ScrollBarThumb) {
  struct Case {
    int32_t current, total;
    int thumbRow;
  };
  // The track is rows 4 to 23 and the thumb sits at 4 + 19 * current div total: 50 of 100 gives 4
  // + 9 = 13. With 2'000'000'000 the product is 38'000'000'000, so 32-bit arithmetic would
  // overflow and misplace the thumb.
  for (const Case& c :
       {Case{0, 100, 4}, Case{100, 100, 23}, Case{50, 100, 13},
        Case{2'000'000'000, 2'000'000'000, 23}, Case{1'000'000'000, 2'000'000'000, 13}}) {
    platform::ResetVideo(platform::ColourVideoMode);
    ui::DrawScrollBar(2, 2, 22, 0x70, c.current, c.total);
    EXPECT_EQ(HeadlessHost::Char(2, 2), ' ');
    EXPECT_EQ(HeadlessHost::Char(3, 2), 0x1E);
    EXPECT_EQ(HeadlessHost::Char(24, 2), 0x1F);
    EXPECT_EQ(HeadlessHost::Char(25, 2), ' ');
    for (int row = 4; row <= 23; ++row)
      EXPECT_EQ(HeadlessHost::Char(row, 2), row == c.thumbRow ? 0x04 : 0xB0)
          << c.current << " row " << row;
  }
  ui::DrawScrollBar(2, 5, 10, 0x1B, 3, 7);
  EXPECT_EQ(HeadlessHost::Attr(5, 5), 0x1B);  // track
  EXPECT_EQ(HeadlessHost::Attr(3, 5), 0x70);  // arrow
  EXPECT_EQ(HeadlessHost::Char(7, 5), 0x04);  // 4 + 7 * 3 div 7
  EXPECT_EQ(HeadlessHost::Attr(7, 5), 0x70);
}

TEST_F(WindowsTest, OutOfMemoryStopsWithTheMessage) {
  struct Case {
    uint32_t limit;
    const char* line;
  };
  // The saved band is rows 10 to 15, 6 * 160 = 960 bytes, and a limit equal to the request already
  // fails; 961 passes below. A request of 25 bytes is checked before it, which is why the smallest
  // limit reports 25 instead of 960.
  for (const Case& c : {Case{512, "Dexlon Error: Out of Memory - 960 needed, 512 available."},
                        Case{960, "Dexlon Error: Out of Memory - 960 needed, 960 available."},
                        Case{25, "Dexlon Error: Out of Memory - 25 needed, 25 available."}}) {
    ui::ResetToolkit();
    platform::ClearConsoleLines();
    PaintPattern();
    ui::SetCursorShape(0);
    platform::SetHeapLimitForTests(c.limit);
    try {
      ui::OpenWindow(10, 20, 4, 40, 0x1F, 3, "Test", 0x4E, true, false);
      ADD_FAILURE() << "no stop with " << c.limit;
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(HeadlessHost::Line(1), c.line);
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(HeadlessHost::Line(row), "") << row;
    EXPECT_EQ(HeadlessHost::Attr(1, 1), 0x07);
    EXPECT_EQ(HeadlessHost::Attr(25, 80), 0x07);
    EXPECT_EQ(Cursor(), std::make_pair(2, 1));
    EXPECT_FALSE(platform::CursorHidden());
    EXPECT_EQ(platform::ConsoleLines(), std::vector<std::string>{c.line});
  }
  ui::ResetToolkit();
  platform::SetHeapLimitForTests(961);
  ui::OpenWindow(10, 20, 4, 40, 0x1F, 3, "Test", 0x4E, true, false);
  EXPECT_EQ(ui::OpenWindowCount(), 1);
}

}  // namespace
