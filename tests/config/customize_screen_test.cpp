// What the customization screen shows and how its keys act: the window,
// the options, the colour labels and the live sample, the key bar, the
// list with its marks and wrapping, F3/F4/F5, the colour picker with its
// edges, and the "Choose One:" box. Always on a copy of the program named
// by DEXLON (tests/config/customize_fixture.h).
#include <gtest/gtest.h>

#include "config/colour_scheme.h"
#include "platform/video.h"
#include "tests/config/customize_fixture.h"
#include "tests/support/screen_golden.h"
#include "ui/windows.h"

namespace {

using namespace customize_testing;
using testing_support::Attrs;
using testing_support::ExpectScreen;

// The script in host only queues keys, pauses and checks; nothing is evaluated until Run plays it,
// so the checks see the screen while the program is still up. The helpers are static so that check
// lambdas can call them without capturing the test object.
class CustomizeScreen : public CustomizeCopyTest {
 protected:
  // The value column of option i (1-4).
  static std::string Value(int option) { return Cells(option + 3, 33, 3); }
  // Rows and columns count from 1 here. Both characters and both attributes must match, so a
  // half-drawn or wrongly coloured mark does not count.
  static bool MarkedRow(int row) {
    return HeadlessHost::Char(row, 2) == 0xCD && HeadlessHost::Char(row, 3) == 0x10 &&
           HeadlessHost::Attr(row, 2) == 0x0F && HeadlessHost::Attr(row, 3) == 0x0F;
  }
  // The rows whose mark is shown.
  static std::vector<int> Marks() {
    std::vector<int> rows;
    // Options 1-4 stand on rows 4-7 (option + 3) and colour roles 1-11 on rows 8-18 (role + 7), so
    // this range is the whole list.
    for (int row = 4; row <= 18; ++row)
      if (MarkedRow(row)) rows.push_back(row);
    // Returning every marked row lets a comparison with {4} prove both that row 4 is marked and
    // that no other row is.
    return rows;
  }
  static uint8_t LabelAttr(int role) { return HeadlessHost::Attr(role + 7, 5); }
  // Role r lands at index r - 1, the order of FactoryColours and FactoryMono, so the result
  // compares directly with either table.
  static std::vector<uint8_t> LabelAttrs() {
    std::vector<uint8_t> attrs;
    for (int role = 1; role <= 11; ++role) attrs.push_back(LabelAttr(role));
    return attrs;
  }
  // Takes positions counted from 1, while Video counts from 0: CursorAt(4, 33) needs cursorRow 3
  // and cursorCol 32. A hidden cursor is nowhere, whatever its position.
  static bool CursorAt(int row, int col) {
    return !platform::CursorHidden() && platform::Video.cursorRow == row - 1 &&
           platform::Video.cursorCol == col - 1;
  }

  // Runs /I with the script given so far, then leaves with Esc and Q.
  void RunAndQuit() {
    // Esc opens the "Choose One:" box and q leaves from it, so a script must end back in the list.
    // With the picker or the box still open, this Esc would close that instead.
    host.Keys("Esc q");
    auto run = Run({"/I"});
    EXPECT_EQ(run.exitCode, 0);
  }
};

// Indexed by role - 1. The labels must stay plain ASCII, because the drawing test takes their byte
// length as their width in cells.
const char* const ColourLabels[11] = {
    "Filename Display",         "Sector # / Dialog Boxes", "Heading / Odd Bytes",
    "Even Bytes / Main Window", "Mode \"Wait\" Message",   "Bytes Changed in Edit mode",
    "Border Color (CGA)",       "Bytes Found by Search",   "Help Windows Border/Normal",
    "Help Windows Bright Text", "Cursor in Edit mode (**)"};

// Where each piece of the sample is and which role colours it, with the
// attribute every role has in the factory colour table.
struct SamplePiece {
  int row, col;
  const char* text;
  // From 1 to 11; the attribute expected is entry role - 1 of the table under test.
  int role;
};
// Neighbouring dump bytes alternate between roles 3 and 4, hence the pieces side by side. Roles 1
// and 11 share 4Fh in the colour table and differ only in the monochrome one, so checking both
// tables tells them apart. Role 7 has no piece here; its label is what gets checked.
const SamplePiece SamplePieces[] = {
    {3, 55, "[ Dexlon ]", 3}, {4, 44, "Filename", 1}, {4, 56, "Sector", 2}, {4, 69, "Wait", 5},
    {4, 43, " ", 2},          {4, 77, " ", 2},        {5, 44, "00", 3},     {5, 46, "00", 4},
    {5, 48, "00", 3},         {13, 63, "0", 4},       {7, 67, ".", 3},      {7, 68, ".", 4},
    {13, 76, ".", 4},         {5, 67, "Edited", 6},   {6, 69, "Found", 8},  {9, 55, "[ Help ]", 9},
    {10, 56, "Bright", 10},   {8, 71, "**", 11},      {3, 42, "╔", 4},      {14, 78, "╝", 4},
    {9, 54, "┌", 9},          {12, 64, "┘", 9},
};

void ExpectSampleIn(const std::vector<uint8_t>& table) {
  for (const SamplePiece& piece : SamplePieces) {
    // Failures below are reported at lines shared by every piece, so the trace says which one was
    // wrong.
    SCOPED_TRACE(std::string("sample piece '") + piece.text + "' at row " +
                 std::to_string(piece.row));
    std::string text = piece.text;
    // A box-drawing character is one cell on the screen but three bytes in UTF-8, so size() would
    // give 3. Any further non-ASCII piece has to be added to this condition.
    int cells = text == "╔" || text == "╝" || text == "┌" || text == "┘"
                    ? 1
                    : static_cast<int>(text.size());
    EXPECT_EQ(Cells(piece.row, piece.col, cells), text);
    EXPECT_EQ(Attrs(piece.row, piece.col, cells),
              std::vector<uint8_t>(static_cast<size_t>(cells), table[piece.role - 1]));
  }
}

TEST_F(CustomizeScreen, IsDrawnExactly) {
  host.Pause(5).Check([] {
    ExpectScreen("config/screens/customize.txt");
    // The window: frame and title.
    EXPECT_EQ(HeadlessHost::Attr(1, 1), 0x0E);
    EXPECT_EQ(HeadlessHost::Attr(24, 80), 0x0E);
    EXPECT_EQ(Cells(1, 24, 32), "[ Customization for Dexlon 7.0 ]");
    // Only the words are bright: the bracket and the blank beside it keep the frame's 0Eh, and 0Fh
    // starts at the C in column 26. The next line checks the same change at the other end, between
    // columns 53 and 54.
    EXPECT_EQ(Attrs(1, 24, 3), (std::vector<uint8_t>{0x0E, 0x0E, 0x0F}));
    EXPECT_EQ(Attrs(1, 53, 2), (std::vector<uint8_t>{0x0F, 0x0E}));
    // Options: labels and values in 0x0F.
    for (int option = 1; option <= 4; ++option) {
      EXPECT_EQ(Attrs(option + 3, 5, 20), std::vector<uint8_t>(20, 0x0F));
      EXPECT_EQ(Attrs(option + 3, 33, 3), std::vector<uint8_t>(3, 0x0F));
    }
    EXPECT_EQ(Value(1), "Yes");
    EXPECT_EQ(Value(2), "No ");
    // Each colour label in its own role's attribute.
    for (int role = 1; role <= 11; ++role) {
      const std::string label = ColourLabels[role - 1];
      const int length = static_cast<int>(label.size());
      EXPECT_EQ(Cells(role + 7, 5, length), label);
      EXPECT_EQ(Attrs(role + 7, 5, length),
                std::vector<uint8_t>(static_cast<size_t>(length), FactoryColours[role - 1]))
          << label;
    }
    ExpectSampleIn(FactoryColours);
    // The help box's shadow darkens the dump beside and below it.
    EXPECT_EQ(HeadlessHost::Attr(10, 53), 0x07);
    // The help box spans rows 9-12 and columns 54-64, so its shadow falls one column to the left
    // and one row below.
    EXPECT_EQ(HeadlessHost::Attr(13, 62), 0x07);
    // The key bar over the bottom frame, keys in role 10, the rest in role 9.
    EXPECT_EQ(Cells(25, 9, 63), "[ Esc:Done  F3:Monochrome  F4:Color  F5:Read current settings ]");
    // Built from runs of (cells, attribute) that follow the bar's text: "[ " is 2 cells, "Esc" 3,
    // ":Done  " 7, and so on. The counts must add up to the bar's 63 cells.
    std::vector<uint8_t> bar;
    for (auto [count, attr] : std::vector<std::pair<int, uint8_t>>{{2, 0x1B},
                                                                   {3, 0x1E},
                                                                   {7, 0x1B},
                                                                   {2, 0x1E},
                                                                   {13, 0x1B},
                                                                   {2, 0x1E},
                                                                   {8, 0x1B},
                                                                   {2, 0x1E},
                                                                   {24, 0x1B}})
      bar.insert(bar.end(), static_cast<size_t>(count), attr);
    EXPECT_EQ(Attrs(25, 9, 63), bar);
    EXPECT_EQ(HeadlessHost::Attr(25, 8), 0x0E);
    // The list starts on the first option, the cursor on its value.
    EXPECT_EQ(Marks(), std::vector<int>{4});
    EXPECT_TRUE(CursorAt(4, 33));
  });
  RunAndQuit();
}

// All steps share one run, so each expected value depends on the steps before it. Repeating y and
// n shows that they set and clear, where Enter toggles; x and Right leave the value alone.
TEST_F(CustomizeScreen, OptionKeysSetClearAndToggle) {
  struct Step {
    const char* key;
    const char* value;
  } steps[] = {
      {"y", "Yes"}, {"Y", "Yes"},     {"n", "No "}, {"n", "No "},     {"Enter", "Yes"},
      {"N", "No "}, {"Enter", "Yes"}, {"x", "Yes"}, {"Right", "Yes"},
  };
  // The loop only queues the steps. Each check carries its own copy of its step, since it runs
  // later, inside RunAndQuit.
  for (const Step& step : steps)
    host.Key(step.key).Pause(5).Check([step] {
      EXPECT_EQ(Value(1), step.value) << "after " << step.key;
      EXPECT_EQ(Value(2), "No ");
      EXPECT_TRUE(CursorAt(4, 33));
    });
  RunAndQuit();
}

TEST_F(CustomizeScreen, ListMovesWithItsMarkAndWraps) {
  host.Key("Up")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Marks(), std::vector<int>{18}) << "Up on the first row wraps to the last";
        EXPECT_TRUE(platform::CursorHidden()) << "colour rows have no cursor";
      })
      .Key("Down")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Marks(), std::vector<int>{4});
        EXPECT_TRUE(CursorAt(4, 33));
      })
      .Keys("Down Down Down")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Marks(), std::vector<int>{7});
        // Row 7 is option 4, the last row with a cursor; one more Down reaches the first colour
        // row.
        EXPECT_TRUE(CursorAt(7, 33));
        EXPECT_EQ(HeadlessHost::Char(4, 2), ' ') << "the row left loses its mark";
      })
      .Keys("Down y")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Marks(), std::vector<int>{8});
        EXPECT_EQ(Value(4), "No ") << "letters do nothing on a colour row";
      });
  RunAndQuit();
}

TEST_F(CustomizeScreen, F3F4F5PutInATableOnAnyRow) {
  // F3 is pressed on an option row and F4 on a colour row, to show that the marked row does not
  // matter.
  host.Key("F3")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(LabelAttrs(), FactoryMono);
        ExpectSampleIn(FactoryMono);
      })
      .Keys("Down Down Down Down F4")  // on a colour row
      .Pause(5)
      .Check([] {
        EXPECT_EQ(LabelAttrs(), FactoryColours);
        ExpectSampleIn(FactoryColours);
      })
      // Options changed, colours to monochrome, then F5: what the file holds.
      .Keys("Up y Up y Up y Up n F3 F5")
      .Pause(5)
      .Check([] {
        // Just before F5 the options stood at No, Yes, Yes, Yes with monochrome colours, the
        // reverse of what is expected here, so each value must have come from the file.
        EXPECT_EQ(Value(1), "Yes");
        EXPECT_EQ(Value(2), "No ");
        EXPECT_EQ(Value(3), "No ");
        EXPECT_EQ(Value(4), "No ");
        EXPECT_EQ(LabelAttrs(), FactoryColours);
        ExpectSampleIn(FactoryColours);
      });
  RunAndQuit();
}

TEST_F(CustomizeScreen, PickerShowsEveryAttributeAndTheStart) {
  // Role 1 is 4Fh: grid row 4, column 15.
  host.Keys("Down Down Down Down Enter").Pause(5).Check([] {
    ExpectScreen("config/screens/customize_picker.txt");
    EXPECT_EQ(Cells(22, 28, 24), " CR accepts, ESC aborts ");
    EXPECT_EQ(Attrs(22, 28, 24), std::vector<uint8_t>(24, 0x0E));
    EXPECT_EQ(Cells(4, 31, 16), "[ Pick a Color ]");
    EXPECT_EQ(HeadlessHost::Attr(4, 40), 0x0E);
    // The grid cell at row r and column c shows attribute r * 16 + c, background in the high digit
    // and foreground in the low one. 4Fh is therefore r 4, c 15, at screen row 9, column 47.
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        if (r == 4 && c == 15) continue;
        // ASSERT leaves the check at the first wrong cell, which avoids hundreds of failures when
        // the whole grid is displaced.
        ASSERT_EQ(HeadlessHost::Char(5 + r, 32 + c), 0xFE) << r << "," << c;
        ASSERT_EQ(HeadlessHost::Attr(5 + r, 32 + c), r * 16 + c) << r << "," << c;
      }
    EXPECT_EQ(HeadlessHost::Char(9, 47), 0x0F) << "the sun on the start cell";
    EXPECT_EQ(HeadlessHost::Attr(9, 47), 0x4F);
    // Two pointers sit in the picker's frame, one on the left at the cursor's row and one at the
    // bottom under its column. The cells next to them must still be plain frame.
    EXPECT_EQ(HeadlessHost::Char(9, 31), 0x1A);
    EXPECT_EQ(HeadlessHost::Char(21, 47), 0x18);
    EXPECT_EQ(HeadlessHost::Char(8, 31), 0xB3);
    EXPECT_EQ(HeadlessHost::Char(21, 46), 0xC4);
    EXPECT_TRUE(CursorAt(9, 47));
    // The mask keeps the low five bits of each byte, the first and last scan lines of the cursor:
    // 00h is 0 and 0Dh is 13.
    EXPECT_EQ(platform::Video.cursorLines & 0x1F1F, 0x000D) << "block cursor, lines 0 to 13";
  });
  // Closes the picker first, so that the Esc in RunAndQuit reaches the list.
  host.Key("Esc");
  RunAndQuit();
}

TEST_F(CustomizeScreen, PickerStopsAtItsEdgesAndShowsTheCandidate) {
  host.Keys("Down Down Down Down Enter Right")
      .Pause(5)
      .Check([] { EXPECT_TRUE(CursorAt(9, 47)) << "Right on the last column does nothing"; })
      .Keys("Up Up Up Up Up")
      .Pause(5)
      .Check([] {
        // The start is grid row 4, so four presses reach the top and the fifth has nowhere to go.
        // The candidate there is 0 * 16 + 15, or 0Fh.
        EXPECT_TRUE(CursorAt(5, 47)) << "Up on the top row does nothing";
        EXPECT_EQ(LabelAttr(1), 0x0F) << "the label shows the candidate";
        EXPECT_EQ(HeadlessHost::Char(5, 31), 0x1A);
        EXPECT_EQ(HeadlessHost::Char(9, 31), 0xB3) << "the old pointer is frame again";
        EXPECT_EQ(HeadlessHost::Char(9, 47), 0x0F) << "the sun stays on the start";
      });
  // Fifteen steps cross the grid either way, so the sixteenth pair presses against both edges. It
  // ends at row 15, column 0, which is F0h.
  for (int i = 0; i < 16; ++i) host.Keys("Left Down");
  host.Pause(5)
      .Check([] {
        EXPECT_TRUE(CursorAt(20, 32)) << "Left and Down stop at the edges";
        EXPECT_EQ(LabelAttr(1), 0xF0);
        EXPECT_EQ(HeadlessHost::Char(21, 32), 0x18);
        EXPECT_EQ(HeadlessHost::Char(21, 47), 0xC4);
      })
      .Key("Esc")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(LabelAttr(1), 0x4F) << "Esc keeps the colour the role had";
        EXPECT_EQ(config::RoleAttr(config::RoleFilename), 0x4F);
        EXPECT_EQ(Cells(22, 28, 24), std::string(24, ' ')) << "the picker is gone";
        EXPECT_TRUE(platform::CursorHidden());
      })
      .Keys("Enter Left Up Enter")
      .Pause(5)
      .Check([] {
        // Left and Up from 4Fh give row 3, column 14: 3 * 16 + 14 = 3Eh. This also shows that the
        // picker reopened on the role's colour and not on the abandoned F0h, from which the same
        // keys would give E0h.
        EXPECT_EQ(config::RoleAttr(config::RoleFilename), 0x3E);
        EXPECT_EQ(LabelAttr(1), 0x3E);
        EXPECT_EQ(HeadlessHost::Attr(4, 44), 0x3E) << "the sample follows";
      });
  RunAndQuit();
}

TEST_F(CustomizeScreen, ChooseOneBoxWaitsForSQOrEsc) {
  host.Key("Esc").Pause(5).Check([] {
    ExpectScreen("config/screens/customize_choose.txt");
    EXPECT_EQ(Cells(10, 14, 51), "<S>ave changes, <Q>uit trying, or <Esc> to go back:");
    EXPECT_EQ(Attrs(10, 14, 51), std::vector<uint8_t>(51, 0x70));
    EXPECT_EQ(HeadlessHost::Attr(8, 12), 0x70);
    EXPECT_EQ(Cells(8, 34, 15), "[ Choose One: ]");
    EXPECT_EQ(HeadlessHost::Attr(10, 11), 0x07) << "shadow";
    EXPECT_TRUE(CursorAt(10, 66));
  });
  // Other keys do nothing: still the box, the file untouched.
  host.Keys("x Enter F1 Down").Pause(5).Check([] {
    EXPECT_EQ(Cells(8, 34, 15), "[ Choose One: ]");
    EXPECT_TRUE(CursorAt(10, 66));
  });
  // The box is already open, so Q alone leaves. RunAndQuit would send Esc first and go back to the
  // list.
  host.Key("Q");
  auto run = Run({"/I"});
  EXPECT_EQ(run.exitCode, 0);
  // Compares the whole copy with the bytes read in SetUp, so a write outside the record would show
  // too.
  EXPECT_TRUE(ChangedBytes().empty());
}

TEST_F(CustomizeScreen, EscInTheBoxReadsTheFileAgain) {
  std::string file = copy;
  // Leaves options 2 and 3 on and the colours monochrome, all unsaved, with the box open.
  host.Keys("Down y Down y F3 Esc")
      .Pause(5)
      .Check([file] {
        // Meanwhile the file changes: option 3 on, role 2 5Eh.
        std::vector<uint8_t> record = RecordOf(file);
        // Byte 2 of the record is option 3, and role r is byte 5 + r - 1, so role 2 is byte 6. The
        // other bytes go back as they were read.
        record[2] = 1;
        record[5 + 1] = 0x5E;
        SetRecordOf(file, record);
      })
      .Key("Esc")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Value(2), "No ") << "the unsaved change is dropped";
        EXPECT_EQ(Value(3), "Yes") << "what the file holds now";
        std::vector<uint8_t> expected = FactoryColours;
        expected[1] = 0x5E;
        // Option 3 had also been switched on by key, so 5Eh, which no key chose, is the proof that
        // the file was read. The other roles being back in factory colours shows that F3 was
        // dropped.
        EXPECT_EQ(LabelAttrs(), expected);
        EXPECT_EQ(Marks(), std::vector<int>{4}) << "the list starts again at the top";
        EXPECT_TRUE(CursorAt(4, 33));
      });
  RunAndQuit();
}

}  // namespace
