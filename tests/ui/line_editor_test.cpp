/*
 * Runs EditLine and EditLineScrolled on scripted input and checks the ending key, the text, the
 * cursor, the colours and the tones. Steps a test queues on host_ itself come before the keys
 * passed to Edit, and queued checks run inside the editor while it waits. Two pieces of editing
 * state explain most results: the first-key rule, by which a character typed first replaces the
 * whole text, and the switch between overtype and insert.
 */
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include "tests/ui/prompt_fixture.h"

namespace prompt_tests {
namespace {

constexpr int Row = 10, Col = 20;
constexpr uint8_t EditAttr = 0x70, DoneAttr = 0x1E;
// The record left when a typed character lands on the last position of the field.
const platform::ToneRecord FieldFull{1000, 10};

struct Edited {
  ui::KeyCode key;
  std::string text;
  int cursorCol;  // where the cursor was left, relative to the field
};

class EditLineTest : public PromptTest {
 protected:
  // Takes the text by value and returns the edited copy, so the caller's string stays as it was.
  // The cursor is read right after the edit, before anything else can move it.
  Edited Edit(std::string text, int maxLen, const std::string& keys, bool exitOnNavigation = false,
              bool masked = false) {
    host_.Keys(keys);
    ui::KeyCode key =
        ui::EditLine(Row, Col, EditAttr, DoneAttr, text, maxLen, exitOnNavigation, masked);
    int row, col;
    ui::GetCursor(row, col);
    return {key, text, col - Col};
  }
};

struct KeyCase {
  const char* what;
  const char* start;
  int maxLen;
  const char* keys;
  const char* text;
  int cursorCol;
};

// The first-key rule, overtype and insert, the editing keys.
TEST_F(EditLineTest, KeysEditTheText) {
  // In "Left 4" the rule is gone, so 4 overtypes the 1 of "123" and gives "423". In the full field
  // of 3, c takes the last position and the cursor stays on it, so d replaces c and "abd" remains.
  // In insert mode x turns "abc" into "axbc", which is cut to "axb".
  const KeyCase cases[] = {
      {"a typed digit replaces the proposal", "123", 5, "4 Enter", "4", 1},
      {"End cancels the first-key rule", "123", 5, "End 4 Enter", "1234", 4},
      {"Home keeps the first-key rule", "123", 5, "Home 4 Enter", "4", 1},
      {"Left at 0 moves nothing but cancels the rule", "123", 5, "Left 4 Enter", "423", 1},
      {"a moving Right cancels the rule", "123", 5, "Right 4 Enter", "143", 2},
      {"a Right that cannot move keeps the rule", "", 5, "Right 4 Enter", "4", 1},
      {"Del cancels the rule", "123", 5, "Del 4 Enter", "43", 1},
      {"Backspace at 0 changes nothing and keeps the rule", "123", 5, "BS 4 Enter", "4", 1},
      {"Ins keeps the rule", "123", 5, "Ins 4 Enter", "4", 1},
      {"overtype replaces under the cursor", "abcd", 6, "Right Right x Enter", "abxd", 3},
      {"insert pushes the rest right", "abcd", 6, "Right Ins x y Enter", "axybcd", 3},
      {"Backspace deletes left of the cursor", "abc", 5, "End BS BS Enter", "a", 1},
      {"Del deletes under the cursor", "abc", 5, "Right Del Enter", "ac", 1},
      {"Del at the end deletes nothing", "abc", 5, "End Del Enter", "abc", 3},
      {"Ctrl-E empties the field", "ABC", 5, "C-e Enter", "", 0},
      {"Ctrl-R after Ctrl-E brings the text back", "ABC", 5, "C-e C-r Enter", "ABC", 3},
      {"Ctrl-R alone brings back the starting text", "abc", 5, "End x y C-r Enter", "abc", 3},
      {"Ctrl-R brings back the text as Ctrl-E found it", "abc", 5, "End x C-e y C-r Enter", "abcx",
       4},
      {"the rule survives Ctrl-E and Ctrl-R", "ABC", 5, "C-e C-r D Enter", "D", 1},
      {"full field: the last character is replaced", "", 3, "a b c d Enter", "abd", 2},
      {"full field in insert mode: the last falls off", "abc", 3, "Right Ins x Enter", "axb", 2},
      {"navigation keys are ignored without ExitOnNavigation", "ab", 5, "PgDn Up F1 F10 Enter",
       "ab", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the screen, the key queue and the editor's state, so no case depends on the one
    // before it.
    Start();
    Edited e = Edit(c.start, c.maxLen, c.keys);
    EXPECT_EQ(e.key, 13);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.cursorCol, c.cursorCol);
  }
}

TEST_F(EditLineTest, TypingAtTheEndSoundsTheToneEachTime) {
  Edited e = Edit("", 3, "a b c d Enter");
  EXPECT_EQ(e.text, "abd");
  // With room for 3, a and b are silent; c fills the last position and d replaces it, one tone for
  // each.
  EXPECT_EQ(host_.Tones(), (std::vector<platform::ToneRecord>{FieldFull, FieldFull}));
  // Tones add up across calls, so without this the silent edit below would still find the two
  // earlier ones.
  host_.ClearTones();
  e = Edit("", 3, "a b Enter");
  EXPECT_TRUE(host_.Tones().empty());
}

TEST_F(EditLineTest, HighCharactersClicksOffZonesAndCtrlBreakAreIgnored) {
  Start(/*mouse=*/true);
  // A character above 7Fh, a click outside any zone and Ctrl-Break are queued ahead of the keys
  // that end the edit; none of them may change the text or end the edit early.
  host_.Raw({0, 0x82}).Click(1, 1).Key("Break");
  Edited e = Edit("ab", 5, "End Enter");
  EXPECT_EQ(e.text, "ab");
}

TEST_F(EditLineTest, AHotZoneActsLikeItsKey) {
  Start(/*mouse=*/true);
  ui::ClearHotZones();
  ui::SetHotZone(1, 20, 5, 10, 27, true);
  // x replaces "ab" as the first key, then the click inside columns 5 to 10 of row 20 delivers 27.
  // No further keys are needed because that ends the edit.
  host_.Type("x").Click(20, 7);
  Edited e = Edit("ab", 5, "");
  EXPECT_EQ(e.key, 27);
  EXPECT_EQ(e.text, "x");
}

TEST_F(EditLineTest, EscEndsTheEditAndKeepsWhatWasTyped) {
  Edited e = Edit("abc", 5, "End d Esc");
  EXPECT_EQ(e.key, 27);
  EXPECT_EQ(e.text, "abcd");
}

TEST_F(EditLineTest, NavigationKeysEndTheEditWhenAsked) {
  const std::pair<const char*, ui::KeyCode> keys[] = {{"PgDn", 337}, {"PgUp", 329}, {"Up", 328},
                                                      {"Down", 336}, {"F1", 315},   {"F10", 324}};
  for (auto [name, code] : keys) {
    SCOPED_TRACE(name);
    // x shows that the text typed before the navigation key is handed back along with the key's
    // code.
    Edited e = Edit("ab", 5, std::string("x ") + name, /*exitOnNavigation=*/true);
    EXPECT_EQ(e.key, code);
    EXPECT_EQ(e.text, "x");
  }
}

TEST_F(EditLineTest, TheFieldIsDrawnInEditAttrThenInDoneAttr) {
  // This check runs inside the Edit call below, after a has replaced "xyz" and b has followed it.
  // The field is 6 cells wide, so the cells after the text must carry the field's attribute too.
  host_.Type("ab").Check([] {
    EXPECT_EQ(Cells(Row, Col, Col + 5), "ab    ");
    for (int col = Col; col < Col + 6; ++col) EXPECT_EQ(Attr(Row, col), EditAttr);
    EXPECT_EQ(Attr(Row, Col + 6), 0x07) << "nothing beyond the field";
    EXPECT_FALSE(platform::CursorHidden());
  });
  Edit("xyz", 6, "Enter");
  EXPECT_EQ(Cells(Row, Col, Col + 5), "ab    ");
  for (int col = Col; col < Col + 6; ++col) EXPECT_EQ(Attr(Row, col), DoneAttr);
}

TEST_F(EditLineTest, MaskedFieldShowsStars) {
  // Only the display is masked; the returned text below is the plain "pw".
  host_.Type("pw").Check([] { EXPECT_EQ(Cells(Row, Col, Col + 3), "**  "); });
  Edited e = Edit("", 4, "Enter", false, /*masked=*/true);
  EXPECT_EQ(e.text, "pw");
  EXPECT_EQ(Cells(Row, Col, Col + 3), "**  ");
}

TEST_F(EditLineTest, ALongerTextIsCutInTheCallersStringBeforeEditing) {
  std::string text = "abcdef";
  // Runs before the first key is read, so the cut must already have happened in the caller's
  // string. EditLine is called directly below because Edit would work on a copy and hide this.
  host_.Check([&] {
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(Cells(Row, Col, Col + 3), "abc ");
  });
  host_.Key("Enter");
  ui::EditLine(Row, Col, EditAttr, DoneAttr, text, 3, false, false);
  EXPECT_EQ(text, "abc");
}

TEST_F(EditLineTest, CursorIsAnUnderlineAndABlockInInsertMode) {
  // Sets a shape that none of the checks expects, so they pass only if the editor sets the cursor
  // itself.
  ui::SetCursorLines(0x0001);
  host_.Check([] { EXPECT_EQ(platform::Video.cursorLines, 0x0607); })
      .Key("Ins")
      .Check([] { EXPECT_EQ(platform::Video.cursorLines, 0x000D); })
      .Key("Ins")
      .Check([] { EXPECT_EQ(platform::Video.cursorLines, 0x0607); });
  Edit("", 5, "Enter");

  Start(false, platform::MonoVideoMode);
  ui::SetCursorLines(0x0001);
  host_.Check([] { EXPECT_EQ(platform::Video.cursorLines, 0x0C0D); });
  // The second Ins returns to overtype, so the edit ends with the underline, which has a different
  // value on the mono display.
  Edit("", 5, "Ins Ins Enter");
  EXPECT_EQ(platform::Video.cursorLines, 0x0C0D);
}

TEST_F(EditLineTest, EveryCallStartsInOvertypeWithTheRuleSet) {
  Edited e = Edit("abc", 5, "Ins Right x Enter");
  EXPECT_EQ(e.text, "axbc");
  // Right moves onto the x and y replaces it. Had insert mode lasted from the first call, the
  // result would be "ayxbc".
  e = Edit(e.text, 5, "Right y Enter");
  EXPECT_EQ(e.text, "aybc") << "overtype again";
}

// A field that shows fewer characters than it holds scrolls to keep the
// cursor in view; the text is never cut to the field's width.
TEST_F(EditLineTest, ScrolledFieldKeepsLongNames) {
  // After End the cursor stands behind the last character, at index 35. The 10 cells then show
  // indexes 26 to 35, that is "ackup.img" and a blank for the cursor.
  std::string name = "/home/user/images/floppy-backup.img";  // 35 characters
  host_.Check([] { EXPECT_EQ(Cells(Row, Col, Col + 9), "/home/user"); })
      .Key("End")
      .Check([] {
        EXPECT_EQ(Cells(Row, Col, Col + 9), "ackup.img ");
        int row, col;
        ui::GetCursor(row, col);
        EXPECT_EQ(col, Col + 9);
      })
      .Key("Home")
      .Check([] { EXPECT_EQ(Cells(Row, Col, Col + 9), "/home/user"); })
      .Key("Enter");
  ui::KeyCode key = ui::EditLineScrolled(Row, Col, 10, EditAttr, DoneAttr, name, 255, false, false);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(name, "/home/user/images/floppy-backup.img");
  // When the edit is done the view goes back to the start of the name, and the cell after the
  // field keeps its old attribute.
  EXPECT_EQ(Cells(Row, Col, Col + 10), "/home/user ");
  EXPECT_EQ(Attr(Row, Col + 10), 0x07);
}

TEST_F(EditLineTest, ScrolledFieldStopsAtItsCapacity) {
  std::string text;
  host_.Type("abcdefg").Key("Enter");
  // Shows 3 cells but holds 5 characters: e fills the last position, f and g replace it in turn,
  // which gives "abcdg" and three tones.
  ui::EditLineScrolled(Row, Col, 3, EditAttr, DoneAttr, text, 5, false, false);
  EXPECT_EQ(text, "abcdg");
  EXPECT_EQ(host_.Tones().size(), 3u);
}

}  // namespace
}  // namespace prompt_tests
