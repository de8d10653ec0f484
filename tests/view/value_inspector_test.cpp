// Shift-F3 on the real program: the value panel over the half of the dump
// the inspected byte is not in, for the marked byte or the first one, and in
// edit mode following the cursor; the covered dump comes back whole.
#include <gtest/gtest.h>

#include <vector>

#include "config/colour_scheme.h"
#include "edit/edit_mode.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "tests/support/screen_golden.h"
#include "view/value_panel.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::EditorTest;
using testing_support::ExpectScreen;

class ValueInspector : public EditorTest {
 protected:
  // Two sectors: bytes 0-7 of sector 0 a little-endian -2, byte 100 on a
  // FAT date and time (2107-12-31 23:59:58) and the last sector 3 bytes long.
  std::string Target() {
    std::vector<uint8_t> bytes(515, 0x41);
    for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = 0xFF;
    bytes[0] = 0xFE;
    const uint8_t entry[] = {0x7D, 0xBF, 0x9F, 0xFF};
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(400 + i)] = entry[i];
    return BytesFile("values.bin", bytes);
  }
};

TEST_F(ValueInspector, FirstByteMarkedByteAndTheScreenGivenBack) {
  std::string file = Target();
  std::string before;
  host.Pause(5)
      .Check([&] { before = HeadlessHost::Line(3) + HeadlessHost::Line(20); })
      .Key("S-F3")
      .Check([] {
        ExpectScreen("view/screens/inspector_first_byte.txt");
        EXPECT_TRUE(view::ValuePanel.Shown);
        EXPECT_EQ(view::ValuePanel.Top, 14);  // byte 0 is on row 3
      })
      .Key("Esc")
      .Check([&] {
        EXPECT_FALSE(view::ValuePanel.Shown);
        EXPECT_EQ(HeadlessHost::Line(3) + HeadlessHost::Line(20), before);
      })
      // Shift-F4 to byte 400 (row 19): the panel goes to the top half.
      .Keys("S-F4 C-e")
      .Type("400")
      .Key("Enter")
      .Key("S-F3")
      .Check([] {
        ExpectScreen("view/screens/inspector_marked_byte.txt");
        EXPECT_EQ(view::ValuePanel.Top, 3);
      })
      .Keys("Esc Esc y");
  Run({file});
}

TEST_F(ValueInspector, HexValuesAndTheShortLastSector) {
  std::string file = Target();
  host.Pause(5)
      .Keys("S-F7 End S-F3")
      .Check([] {
        // Three bytes of 41h: 8 and 16 bits have their values, the rest n/a.
        EXPECT_NE(HeadlessHost::Line(15).find("u8 41 s8 65"), std::string::npos)
            << HeadlessHost::Line(15);
        EXPECT_NE(HeadlessHost::Line(15).find("LE u16 4141 s16 16705"), std::string::npos);
        EXPECT_NE(HeadlessHost::Line(16).find("LE u32 n/a s32 n/a"), std::string::npos);
        EXPECT_NE(HeadlessHost::Line(14).find("Values at byte 0000, Abs. 00000200"),
                  std::string::npos)
            << HeadlessHost::Line(14);
      })
      .Keys("Esc Esc y");
  Run({file});
}

TEST_F(ValueInspector, EditModePanelFollowsTheCursor) {
  std::string file = Target();
  std::string before;
  host.Pause(5)
      .Keys("F3 S-F3")
      .Check([] {
        EXPECT_TRUE(edit::EditMode.InspectorOn);
        EXPECT_EQ(view::ValuePanel.Top, 14);
        EXPECT_NE(HeadlessHost::Line(14).find("Values at byte 0, Abs. 0 "), std::string::npos)
            << HeadlessHost::Line(14);
        EXPECT_NE(HeadlessHost::Line(15).find("u8 254 s8 -2"), std::string::npos);
      })
      // Typed bytes change what the panel shows.
      .Type("01")
      .Keys("Left")
      .Check([] { EXPECT_NE(HeadlessHost::Line(15).find("u8 1 s8 1"), std::string::npos); })
      // Down 12 rows: the cursor is on row 15, the panel moves to the top and
      // the rows it left show the dump again, the changed byte still marked.
      .Keys("Down Down Down Down Down Down Down Down Down Down Down Down")
      .Check([] {
        EXPECT_EQ(view::ValuePanel.Top, 3);
        EXPECT_NE(HeadlessHost::Line(3).find("Values at byte 288, Abs. 288 "), std::string::npos)
            << HeadlessHost::Line(3);
        EXPECT_EQ(Cells(15, 7, 2), "41");
        EXPECT_EQ(Cells(20, 7, 2), "41");
      })
      .Key("S-F3")
      .Check([] {
        EXPECT_FALSE(view::ValuePanel.Shown);
        EXPECT_EQ(Cells(3, 7, 2), "01");  // the typed byte, back in view
      })
      .Keys("Esc Esc y");
  Run({file});
}

}  // namespace

namespace {

uint8_t FoundAttr() {
  return config::RoleAttr(config::RoleFound);
}

class ByteClicks : public EditorTest {};

// In read mode a click marks the byte as Shift-F4 does, tells its offsets,
// and Shift-F3 then shows its values.
TEST_F(ByteClicks, ReadModeMarksTheByteAndShowsItsOffset) {
  std::vector<uint8_t> bytes(1024, 0x41);
  bytes[512 + 30] = 0x7B;
  std::string file = BytesFile("click.bin", bytes);
  host.Pause(5)
      .Key("PgDn")
      .Click(4, 19)  // offset 30: row 4, the hex pair at columns 19-20
      .Check([] {
        EXPECT_NE(HeadlessHost::ScreenText().find("Byte 30 of sector 1:  Abs. 542"),
                  std::string::npos);
      })
      .Pause(2100)
      .Check([] {
        EXPECT_EQ(HeadlessHost::Attr(4, 19), FoundAttr());
        EXPECT_EQ(HeadlessHost::Attr(4, 62), FoundAttr());  // its character
        EXPECT_NE(HeadlessHost::Attr(4, 21), FoundAttr());  // the next byte is not marked
      })
      .Key("S-F3")
      .Check([] {
        EXPECT_NE(HeadlessHost::ScreenText().find("Values at byte 30, Abs. 542"),
                  std::string::npos);
        EXPECT_NE(HeadlessHost::ScreenText().find("u8 123 s8 123"), std::string::npos);
      })
      .Key("Esc")
      // A click on the character of another byte moves the mark; a key ends
      // the notice at once and is not lost.
      .Click(5, 56)  // offset 48
      .Key("PgUp")
      .Pause(5)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 0); })
      .Keys("Esc y");
  Run({file});
}

TEST_F(ByteClicks, EditModeMovesTheCursorToTheClickedByte) {
  std::string file = PatternFile("edit.bin", 1024);
  host.Pause(5)
      .Key("F3")
      .Click(5, 60)  // the character of offset 52
      .Check([] {
        EXPECT_EQ(edit::EditCursor, 53);
        EXPECT_FALSE(edit::HexEntry);
      })
      .Type("Z")
      .Check([] { EXPECT_EQ(sectors::SectorBuffer[52], 'Z'); })
      .Click(3, 8)  // the second digit of offset 0's hex pair
      .Check([] {
        EXPECT_EQ(edit::EditCursor, 1);
        EXPECT_TRUE(edit::HexEntry);
      })
      // With the value panel over rows 14-23, a click there is no byte.
      .Key("S-F3")
      .Click(16, 10)
      .Check([] { EXPECT_EQ(edit::EditCursor, 1); })
      .Click(24, 7)  // offset 504, below the panel
      .Check([] {
        EXPECT_EQ(edit::EditCursor, 505);
        EXPECT_EQ(view::ValuePanel.Top, 3);  // the panel left the cursor's half
      })
      .Keys("Esc Esc y");
  Run({file});
}

}  // namespace
