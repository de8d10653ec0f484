/*
 * Calls the screen routines and compares video memory, where a cell is a character byte followed
 * by an attribute byte and a row takes 160 bytes. Rows and columns count from 1, row first, but
 * text windows are given as x before y. The routines share the cursor, the text window and
 * CurrentAttr, so several tests check that a call leaves alone what it is not meant to change.
 */
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace {

using platform::HeadlessHost;

class ScreenTest : public ToolkitTest {};

// The marker byte in marked strings: the byte after it becomes the attribute of the text that
// follows, and neither takes a cell.
const std::string Esc = "\xFF";

TEST_F(ScreenTest, WriteMarkedSwitchesAttributeAtEscapes) {
  // The "C" must be a literal of its own: it is a hex digit, and "\x1FC" would be read as one
  // escape.
  std::string s = "AB" + Esc + "\x1F" + "C";
  ui::WriteMarked(5, 10, 0x07, s);
  EXPECT_EQ(HeadlessHost::Line(5), "         ABC");
  EXPECT_EQ(HeadlessHost::Attr(5, 10), 0x07);
  EXPECT_EQ(HeadlessHost::Attr(5, 11), 0x07);
  EXPECT_EQ(HeadlessHost::Attr(5, 12), 0x1F);
  EXPECT_EQ(HeadlessHost::Char(5, 13), ' ');
  EXPECT_EQ(HeadlessHost::Attr(5, 13), 0x07);
  EXPECT_EQ(ui::VisibleLength(s), 3);
}

TEST_F(ScreenTest, EscapesAtTheEndWriteNothing) {
  struct Case {
    std::string s;
    int visible;
  };
  // A marker cut off at the end, or an attribute with no text after it, shows nothing. The case
  // with two markers has to stay last, because the checks after the loop read the screen it
  // leaves.
  for (const Case& c : {Case{"XY" + Esc, 2}, Case{"XY" + Esc + "\x4E", 2}, Case{"", 0},
                        Case{Esc, 0}, Case{Esc + Esc + "Z", 1}}) {
    // Starts from a blank screen, so that the changed cells counted below come from this string
    // alone.
    platform::ResetVideo(platform::ColourVideoMode);
    auto before = Snapshot();
    ui::WriteMarked(2, 1, 0x1E, c.s);
    EXPECT_EQ(ui::VisibleLength(c.s), c.visible) << c.s.size();
    // Only the visible characters change cells, from column 1 on.
    int changed = 0;
    for (int i = 0; i < platform::ScreenBytes; i += 2)
      if (platform::Video.memory[i] != before[i] || platform::Video.memory[i + 1] != before[i + 1])
        ++changed;
    EXPECT_EQ(changed, c.visible) << c.s.size();
  }
  // An escape whose attribute byte is itself 0xFF: the next byte is a character.
  EXPECT_EQ(HeadlessHost::Char(2, 1), 'Z');
  EXPECT_EQ(HeadlessHost::Attr(2, 1), 0xFF);
}

TEST_F(ScreenTest, WriteAtShowsEveryByteAndWriteCharsKeepsAttributes) {
  // WriteAt has no markers: FFh is shown as a character and z keeps the attribute.
  ui::WriteAt(1, 1, 0x4F, "a\xFFz");
  EXPECT_EQ(HeadlessHost::Char(1, 2), 0xFF);
  EXPECT_EQ(HeadlessHost::Attr(1, 3), 0x4F);

  ui::FillAttr(3, 1, 1, 80, 0x5A);
  ui::WriteChars(3, 4, "hello");
  EXPECT_EQ(HeadlessHost::Line(3), "   hello");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(HeadlessHost::Attr(3, col), 0x5A) << col;
}

TEST_F(ScreenTest, StringsWrapPastColumn80AndStopAtTheLastCell) {
  ui::WriteAt(3, 79, 0x07, "WXYZ");
  EXPECT_EQ(HeadlessHost::Char(3, 79), 'W');
  EXPECT_EQ(HeadlessHost::Char(3, 80), 'X');
  EXPECT_EQ(HeadlessHost::Line(4), "YZ");

  auto before = Snapshot();
  // 1 and 2 take columns 78 and 79, 3 takes column 80 in the new attribute, and the rest is
  // dropped. These three cells are the last 6 bytes of the screen, which the comparison below
  // leaves out.
  ui::WriteMarked(25, 78, 0x70, "12" + Esc + "\x1F" + "345678");
  EXPECT_EQ(HeadlessHost::Char(25, 78), '1');
  EXPECT_EQ(HeadlessHost::Char(25, 80), '3');
  EXPECT_EQ(HeadlessHost::Attr(25, 80), 0x1F);
  // Nothing before the string changed: it did not wrap to the top.
  EXPECT_TRUE(std::equal(before.begin(), before.end() - 6, platform::Video.memory.begin()));
}

TEST_F(ScreenTest, StringsAreCutTo255Bytes) {
  ui::WriteAt(1, 1, 0x07, std::string(300, 'x'));
  // 255 cells from the top left are three full rows, 240 cells, and 15 more in row 4.
  EXPECT_EQ(HeadlessHost::Char(4, 15), 'x');  // cell 255
  EXPECT_EQ(HeadlessHost::Char(4, 16), ' ');  // cell 256
  EXPECT_EQ(ui::VisibleLength(std::string(300, 'x')), 255);
}

TEST_F(ScreenTest, CentringUsesVisibleLength) {
  ui::WriteCentred(3, 0x07, std::string(11, 'a'));
  ui::WriteCentred(4, 0x07, std::string(10, 'b'));
  // The string has 12 bytes but 10 visible characters, so it starts in column 35 like the 10
  // characters above. Its sixth c is then in column 40, the first with the new attribute.
  ui::WriteMarkedCentred(5, 0x07, std::string(5, 'c') + Esc + "\x1F" + std::string(5, 'c'));
  EXPECT_EQ(HeadlessHost::Line(3).find('a'), 34u);  // column 35
  EXPECT_EQ(HeadlessHost::Line(4).find('b'), 34u);
  EXPECT_EQ(HeadlessHost::Line(5).find('c'), 34u);
  EXPECT_EQ(HeadlessHost::Attr(5, 40), 0x1F);
}

TEST_F(ScreenTest, WriteAtCursorLeavesTheCursor) {
  ui::SetCursor(7, 70);
  ui::WriteAtCursor("cursor", 0x2E);
  EXPECT_EQ(HeadlessHost::Line(7).substr(69), "cursor");
  EXPECT_EQ(HeadlessHost::Attr(7, 75), 0x2E);
  EXPECT_EQ(Cursor(), std::make_pair(7, 70));
}

TEST_F(ScreenTest, FillAreaAndFillAttr) {
  auto before = Snapshot();
  // An area with no rows or no columns must leave the screen untouched.
  ui::FillArea(3, 3, 0, 5, 0x1F, '#');
  ui::FillArea(3, 3, 5, 0, 0x1F, '#');
  ui::FillAttr(3, 3, 0, 5, 0x1F);
  EXPECT_EQ(Snapshot(), before);

  // The arguments are row, column, number of rows and number of columns, so this fills columns 4
  // to 6 of rows 3 and 4.
  ui::FillArea(3, 4, 2, 3, 0x1F, '#');
  EXPECT_EQ(HeadlessHost::Line(3), "   ###");
  EXPECT_EQ(HeadlessHost::Line(4), "   ###");
  EXPECT_EQ(HeadlessHost::Line(5), "");
  EXPECT_EQ(HeadlessHost::Attr(4, 6), 0x1F);
  EXPECT_EQ(HeadlessHost::Attr(4, 7), 0x07);

  // Changes the attribute only; the # written before has to survive.
  ui::FillAttr(4, 5, 1, 1, 0x4C);
  EXPECT_EQ(HeadlessHost::Char(4, 5), '#');
  EXPECT_EQ(ui::AttrAt(4, 5), 0x4C);

  // A fill reaching below row 25 stops at the screen's end.
  ui::FillArea(24, 1, 5, 80, 0x30, '.');
  EXPECT_EQ(HeadlessHost::Line(25), std::string(80, '.'));
}

TEST_F(ScreenTest, AttrAtKeepsTheCursor) {
  ui::WriteAt(12, 40, 0x3B, "x");
  ui::SetCursor(2, 5);
  EXPECT_EQ(ui::AttrAt(12, 40), 0x3B);
  EXPECT_EQ(Cursor(), std::make_pair(2, 5));
}

TEST_F(ScreenTest, CursorShapeHidesAndShowsKeepingScanLines) {
  for (uint16_t lines : {uint16_t{0x000D}, uint16_t{0x0607}, uint16_t{0x0C0D}}) {
    ui::SetCursorLines(lines);
    // Hiding must not lose the scan lines, or showing the cursor again would give it another
    // shape.
    ui::SetCursorShape(0);
    EXPECT_TRUE(platform::CursorHidden());
    ui::SetCursorShape(1);
    EXPECT_FALSE(platform::CursorHidden());
    uint16_t now = 0;
    ui::GetCursorLines(now);
    EXPECT_EQ(now, lines);
  }
  ui::SetCursor(25, 80);
  // The video state counts from 0, the toolkit from 1.
  EXPECT_EQ(platform::Video.cursorRow, 24);
  EXPECT_EQ(platform::Video.cursorCol, 79);
  EXPECT_EQ(Cursor(), std::make_pair(25, 80));
}

TEST_F(ScreenTest, CopiesSaveAndRestoreAndHandleOverlap) {
  PaintPattern();
  auto painted = Snapshot();
  std::array<uint8_t, 320> saved{};
  // Offset 160 is the start of row 2, and 320 bytes cover rows 2 and 3.
  ui::CopyFromScreen(160, saved.data(), 320);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), painted.begin() + 160));
  // Blanks the screen so that the pattern found afterwards can only come from the restore; rows 1
  // and 4 must stay blank around it.
  ui::FillArea(1, 1, 25, 80, 0x07, ' ');
  ui::CopyToScreen(saved.data(), 160, 320);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), platform::Video.memory.begin() + 160));
  EXPECT_EQ(HeadlessHost::Line(1), "");
  EXPECT_EQ(HeadlessHost::Line(4), "");

  // Screen to screen, overlapping both ways: every word arrives.
  PaintPattern();
  uint8_t* screen = platform::Video.memory.data();
  // The destination starts 4 bytes into the source. Copying upwards from the first byte would
  // overwrite source bytes before they are read, so this direction has to run from the end.
  ui::CopyToScreen(screen, 4, 400);  // destination above the source
  EXPECT_TRUE(std::equal(painted.begin(), painted.begin() + 400, screen + 4));
  PaintPattern();
  // The mirrored case, where a copy from the end would do the damage.
  ui::CopyFromScreen(4, screen, 400);  // destination below the source
  EXPECT_TRUE(std::equal(painted.begin() + 4, painted.begin() + 404, screen));

  auto now = Snapshot();
  ui::CopyToScreen(saved.data(), 0, 0);
  EXPECT_EQ(Snapshot(), now);
}

TEST_F(ScreenTest, TextWindowRules) {
  ui::SetCursor(3, 3);
  // In turn: a top row of 0, a right edge left of the left one, column 81, a bottom above the top,
  // and row 26. Each is refused as a whole, and the cursor stays put.
  for (ui::Rect bad : {ui::Rect{1, 0, 80, 25}, ui::Rect{10, 5, 9, 6}, ui::Rect{1, 1, 81, 25},
                       ui::Rect{1, 7, 80, 6}, ui::Rect{1, 1, 80, 26}}) {
    ui::SetTextWindow(bad.x1, bad.y1, bad.x2, bad.y2);
    EXPECT_EQ(ui::TextWindow, (ui::Rect{1, 1, 80, 25}));
    EXPECT_EQ(Cursor(), std::make_pair(3, 3));
  }
  // A valid window also moves the cursor to its top left cell, row 5, column 10.
  ui::SetTextWindow(10, 5, 20, 8);
  EXPECT_EQ(ui::TextWindow, (ui::Rect{10, 5, 20, 8}));
  EXPECT_EQ(Cursor(), std::make_pair(5, 10));

  // Positions are x, y within the window: 10 + 11 - 1 is column 20 and 5 + 4 - 1 is row 8, the
  // last cell inside.
  ui::GotoInWindow(11, 4);
  EXPECT_EQ(Cursor(), std::make_pair(8, 20));
  ui::GotoInWindow(12, 1);  // outside: nothing happens
  ui::GotoInWindow(1, 5);
  EXPECT_EQ(Cursor(), std::make_pair(8, 20));

  ui::FillArea(1, 1, 25, 80, 0x07, '.');
  ui::CurrentAttr = 0x1E;
  ui::ClearTextWindow();
  // Nine dots, the window's 11 blanked columns and 60 dots make up the 80 columns, so nothing
  // beside the window was cleared.
  EXPECT_EQ(HeadlessHost::Line(5), "........." + std::string(11, ' ') + std::string(60, '.'));
  EXPECT_EQ(HeadlessHost::Attr(8, 20), 0x1E);
  EXPECT_EQ(HeadlessHost::Attr(9, 20), 0x07);
  EXPECT_EQ(Cursor(), std::make_pair(5, 10));
}

TEST_F(ScreenTest, WriteTextAndEndLineStayInTheTextWindow) {
  // Five columns by two rows, small enough for seven characters to wrap and one more line end to
  // scroll.
  ui::SetTextWindow(10, 5, 14, 6);
  ui::CurrentAttr = 0x2F;
  ui::WriteText("abc");
  EXPECT_EQ(Cursor(), std::make_pair(5, 13));
  ui::WriteText("defg");  // wraps at column 14 to the window's next row
  EXPECT_EQ(HeadlessHost::Line(5), std::string(9, ' ') + "abcde");
  EXPECT_EQ(HeadlessHost::Line(6), std::string(9, ' ') + "fg");
  EXPECT_EQ(HeadlessHost::Attr(6, 11), 0x2F);
  EXPECT_EQ(Cursor(), std::make_pair(6, 12));
  // Past the bottom row the window's contents move up a row.
  ui::EndLine();
  // The cursor stays in the bottom row, at the window's left edge, because the contents moved
  // instead.
  EXPECT_EQ(Cursor(), std::make_pair(6, 10));
  EXPECT_EQ(HeadlessHost::Line(5), std::string(9, ' ') + "fg");
  EXPECT_EQ(HeadlessHost::Line(6), "");
  EXPECT_EQ(HeadlessHost::Line(7), "");
}

TEST_F(ScreenTest, InitToolkitRecordsTheMachine) {
  // The display is changed before InitToolkit, which reads the mode and the cursor lines it finds
  // at that moment.
  platform::ResetVideo(platform::MonoVideoMode);
  platform::Video.cursorLines = 0x000D;
  ui::InitToolkit();
  EXPECT_TRUE(ui::MonoDisplay);
  EXPECT_EQ(ui::VideoMode, platform::MonoVideoMode);
  EXPECT_EQ(ui::StartCursorLines, 0x000D);
  EXPECT_EQ(ui::DosMajorVersion, platform::DosMajorVersionReported);
  EXPECT_TRUE(ui::MousePresent);
  EXPECT_TRUE(ui::MouseEnabled);
  EXPECT_TRUE(ui::WaitRelease);
  EXPECT_EQ(ui::HotZones[0].StartOffset, 0);

  // Starts a second time on a colour display without a mouse, so the flags must follow the new
  // machine and not keep the values checked above.
  ui::ResetToolkit();
  platform::ResetVideo(platform::ColourVideoMode);
  platform::InstallMouseDriver(false);
  ui::InitToolkit();
  EXPECT_FALSE(ui::MonoDisplay);
  EXPECT_EQ(ui::VideoMode, platform::ColourVideoMode);
  EXPECT_FALSE(ui::MouseEnabled);
}

}  // namespace
