/*
 * Queues a script of keys, clicks and checks on the headless host, then runs InputField or
 * InputFieldScrolled, which works through the script while it waits for input. Checks queued in
 * the script therefore see the screen in mid-edit, while expectations after the call see what is
 * left behind. The script has to be queued before the call and must hold a key that ends the
 * input, since the call returns on nothing else.
 */
#include <gtest/gtest.h>

#include "tests/ui/prompt_fixture.h"
#include "ui/line_editor.h"
#include "ui/windows.h"

namespace prompt_tests {
namespace {

constexpr uint8_t DoneAttr = 0x4F;
constexpr uint8_t Normal = 0x1B, Bright = 0x1E;

class InputFieldTest : public PromptTest {
 protected:
  // Adds keys behind whatever the test has already queued on host_, so a test can put its own
  // steps first. The field covers columns 41 to 60.
  ui::KeyCode Input(int row, std::string& text, const std::string& keys) {
    host_.Keys(keys);
    ui::KeyCode key = 0;
    ui::InputField(row, 41, 20, DoneAttr, text, key);
    return key;
  }
};

// The help box covers rows top..top+8 and columns 38-75, its key names are
// right-aligned so that every colon is in column 51.
void ExpectHelpAt(int top) {
  EXPECT_EQ(Cells(top, 48, 63), "[ Editing Keys ]");
  const char* lines[] = {"         CR: Accept",       "       Home: Beginning of line",
                         "        Esc: Exit",         "     Ctrl-E: Clear entry",
                         "        End: End of line",  "Bksp/Delete: Delete characters",
                         "     Insert: Ins./Overtype"};
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    std::string line = lines[n - 1];
    // The first line has 19 characters and so fills columns 40 to 58; its colon is character 12,
    // in column 51.
    EXPECT_EQ(Cells(top + n, 40, 39 + static_cast<int>(line.size())), line);
    EXPECT_EQ(Attr(top + n, 50), Normal) << "key name";
    EXPECT_EQ(Attr(top + n, 51), Bright) << "colon";
    EXPECT_EQ(Attr(top + n, 53), Bright) << "description";
  }
  EXPECT_EQ(Attr(top + 6, 43), Normal) << "Bksp";
  EXPECT_EQ(Attr(top + 6, 44), Bright) << "the slash";
  EXPECT_EQ(Attr(top + 6, 45), Normal) << "Delete";
  for (int row = top; row <= top + 8; ++row) {
    EXPECT_EQ(Attr(row, 38), Bright) << "left frame, row " << row;
    EXPECT_EQ(Attr(row, 75), Bright) << "right frame, row " << row;
  }
  // For a field in row 14 this is the field's own row, but column 39 lies left of the field and
  // must still be blank.
  EXPECT_EQ(Attr(top - 1, 39), 0x07) << "nothing above the box";
}

TEST_F(InputFieldTest, HelpGoesToTheHalfWithoutTheField) {
  // Pairs of field row and top row of the help; 14 and 15 are the two sides of the switch.
  const std::pair<int, int> placements[] = {{12, 15}, {14, 15}, {15, 5}, {20, 5}};
  for (auto [fieldRow, helpTop] : placements) {
    SCOPED_TRACE(fieldRow);
    Start();
    std::string text = "abc";
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // by name.
    host_.Key("F10").Check([top = helpTop] { ExpectHelpAt(top); });
    EXPECT_EQ(Input(fieldRow, text, "Enter"), 13);
  }
}

TEST_F(InputFieldTest, F10AgainClosesTheHelpAndTheEditGoesOn) {
  std::string before;
  std::string text = "abc";
  // Runs once the field is drawn, so the saved screen includes it.
  host_.Check([&] { before = platform::HeadlessHost::ScreenText(); })
      .Key("F10")
      .Key("F10")
      .Check([&] {
        EXPECT_EQ(platform::HeadlessHost::ScreenText(), before);
        EXPECT_EQ(ui::OpenWindowCount(), 0);
      });
  // End comes first so that d is appended instead of replacing the whole text.
  EXPECT_EQ(Input(12, text, "End d Enter"), 13);
  EXPECT_EQ(text, "abcd");
}

TEST_F(InputFieldTest, EnterWithTheHelpOpenClosesItAndReturns) {
  std::string text = "abc";
  EXPECT_EQ(Input(12, text, "F10 Enter"), 13);
  EXPECT_EQ(ui::OpenWindowCount(), 0);
  // Row 16 is the first text row of the box, which opens at row 15 for this field.
  EXPECT_EQ(Cells(16, 40, 50), std::string(11, ' '));
  EXPECT_EQ(Attr(16, 40), 0x07);
}

TEST_F(InputFieldTest, EnterEscAndF2EndTheInput) {
  const std::pair<const char*, ui::KeyCode> endings[] = {{"Enter", 13}, {"Esc", 27}, {"F2", 316}};
  for (auto [name, code] : endings) {
    SCOPED_TRACE(name);
    std::string text = "abc";
    EXPECT_EQ(Input(12, text, std::string("End x ") + name), code);
    EXPECT_EQ(text, "abcx") << "the text comes back edited, Esc included";
  }
}

// Every other key that ends the edit starts it again on the current text,
// with the first-key rule set again.
TEST_F(InputFieldTest, NavigationKeysRestartTheEdit) {
  std::string text = "abc";
  // The text is "abcd" when PgDn restarts the edit; x is then a first key again and replaces all
  // of it.
  EXPECT_EQ(Input(12, text, "End d PgDn Up F1 F3 F9 x Enter"), 13);
  EXPECT_EQ(text, "x");
}

TEST_F(InputFieldTest, LeavesTheTextInDoneAttrAndHidesTheCursor) {
  std::string text;
  Input(12, text, "h i Enter");
  EXPECT_EQ(Cells(12, 41, 43), "hi ");
  EXPECT_EQ(Attr(12, 41), DoneAttr);
  EXPECT_EQ(Attr(12, 60), DoneAttr) << "the whole field";
  EXPECT_TRUE(platform::CursorHidden());
}

TEST_F(InputFieldTest, HelpTakesTheAttributesTheProgramSets) {
  ui::SetHelpAttrs(0x07, 0x0F);
  std::string text;
  host_.Key("F10").Check([] {
    EXPECT_EQ(Attr(16, 50), 0x07);
    EXPECT_EQ(Attr(16, 51), 0x0F);
    EXPECT_EQ(Attr(15, 38), 0x0F);
  });
  Input(12, text, "Enter");
}

TEST_F(InputFieldTest, AClickOnAZoneWorksLikeItsKey) {
  Start(/*mouse=*/true);
  ui::ClearHotZones();
  // The zone gives 324, the code of F10. Row 11 is above the box in rows 15 to 23, so the second
  // click still finds the zone uncovered.
  ui::SetHotZone(1, 11, 67, 74, 324, true);
  std::string text;
  // A pause after each click lets the program act on it before the check.
  host_.Click(11, 70).Pause(10).Check([] { ExpectHelpAt(15); });
  host_.Click(11, 70).Pause(10).Check([] { EXPECT_EQ(ui::OpenWindowCount(), 0); });
  EXPECT_EQ(Input(12, text, "Enter"), 13);
}

TEST_F(InputFieldTest, ScrolledFieldShowsTheStartOfALongTextWhenDone) {
  std::string text = "/very/long/path/to/a/disk/image/file.img";
  ui::KeyCode key = 0;
  host_.Key("Enter");
  ui::InputFieldScrolled(12, 41, 10, 255, DoneAttr, text, key);
  EXPECT_EQ(text, "/very/long/path/to/a/disk/image/file.img");
  // Ten cells show the first 10 of 40 characters; column 51 is already outside the field.
  EXPECT_EQ(Cells(12, 41, 51), "/very/long ");
  EXPECT_EQ(Attr(12, 51), 0x07);
}

}  // namespace
}  // namespace prompt_tests
