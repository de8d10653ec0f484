// F10: the lines of the command help, the window and its prompt and
// scroll bar, the keys that scroll it and the ones it ignores, the mouse
// zones, and the colours of the moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "dialogs/command_help.h"
#include "platform/cp437.h"
#include "tests/support/editor_test.h"
#include "ui/screen.h"

namespace {

using platform::HeadlessHost;
using testing_support::Attrs;
using testing_support::Cells;

constexpr uint8_t Help9 = 0x1B, Help10 = 0x1E;  // roles 9 and 10 of the colour table
constexpr uint8_t Mono9 = 0x07, Mono10 = 0x0F;

// The lines as the screen shows them, rules drawn as "-".
const std::vector<std::string> Expected = {
    "----------------------- Navigation ---------------------------",
    "    PgUp: Read the PREVIOUS sector",
    "    PgDn: Read the NEXT sector",
    "    Home: Go to the FIRST sector",
    "     End: Go to the LAST sector",
    "      F4: SEEK a sector",
    "Shift-F4: SEEK to absolute byte offset (w/highlight)",
    "   ^PgDn: Go to the NEXT sector with data",
    "   ^PgUp: Go to the PREVIOUS sector with data",
    "Shift-F6: Find a sector not all one byte (00, FF...)",
    "Shift-F10: What is this SECTOR: partition, file system, file",
    "      F3: Enter the EDIT or ZAP mode",
    "      F5: Select another FILE or DISK to zap",
    "Shift-F5: COMPARE with a file or disk (again: close, map)",
    "  Ctrl-N: Go to the NEXT sector that differs",
    "  Ctrl-B: Go to the PREVIOUS sector that differs",
    "  Ctrl-W: Show the other side of the comparison",
    "------------------ Recovery File Functions -------------------",
    "      F1: Open/Close Recovery File",
    "      F2: Write Sector to the Recovery file",
    "Shift-F2: Save a RANGE of sectors to the Recovery File",
    "Shift-F1: BAD SECTORS: list, next, retry, save/load a map",
    "-------------- Search (and Replace) Functions ----------------",
    "      F6: Search for HEX byte sequence",
    "      F8: Search for TEXT with optional replace",
    "Shift-F8: Repeat last search from the current sector",
    "  Ctrl-F: Search for UTF-8 & UTF-16 TEXT, across sectors too",
    "-------------- Change Display Characteristics ----------------",
    "      F7: Toggle non-ASCII character display on/off",
    "Shift-F7: Toggle numeric values between Hex & ASCII",
    "  Alt-F7: Toggle International Character Set display",
    "Shift-F3: Show the VALUES of the bytes (numbers, dates, GUID)",
    "------------------ Miscellaneous Functions -------------------",
    "  Ctrl-P: Print individual sector or entire file/disk",
    "  Ctrl-R: Record Highlight toggle",
    "  Ctrl-U: Take back the last WRITE of this run",
    "     F10: Help (this window)",
    "---------------------- Configuration -------------------------",
    "  Ctrl-Z: Configure this copy of Dexlon",
    "     Ins: Turn Color Mode ON",
    "     Del: Turn Color Mode OFF (monochrome)",
    "------------------------ Exit Keys ---------------------------",
    "      F9: QUIT Dexlon (also Esc, Ctrl-Break, Ctrl-C)",
};

// The window shows 18 lines: the last top line leaves the list's end in view.
const int LastTop = static_cast<int>(Expected.size()) - 18;

// A help line's visible text, rules as "-".
std::string Visible(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (byte == ui::AttrEscapeByte) {
      ++i;
      continue;
    }
    text += byte == 0xC4 ? '-' : line[i];
  }
  return text;
}

// Row `row` of the help window's text, cols 12 to 73, rules as "-".
std::string ShownLine(int row) {
  std::string text;
  for (int col = 12; col <= 73; ++col) {
    const uint8_t ch = HeadlessHost::Char(row, col);
    text += ch == 0xC4 ? '-' : static_cast<char>(ch);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The window shows lines first to first + 17 on rows 5 to 22.
void ExpectLinesFrom(int first) {
  for (int i = 0; i < 18; ++i)
    EXPECT_EQ(ShownLine(5 + i), Expected[static_cast<size_t>(first - 1 + i)]) << "row " << 5 + i;
}

// Which line is at the top of the window (0 for line 1), or -1.
int TopShown() {
  for (int t = 0; t < static_cast<int>(Expected.size()); ++t)
    if (ShownLine(5) == Expected[static_cast<size_t>(t)]) return t;
  return -1;
}

TEST(CommandHelpLines, AreTheListedLinesWithTheirColours) {
  config::ResetConfig();
  config::ApplyColourScheme(true);
  const std::vector<std::string> lines = dialogs::CommandHelpLines();
  ASSERT_EQ(lines.size(), Expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(Visible(lines[i]), Expected[i]) << "line " << i + 1;
    EXPECT_LE(ui::VisibleLength(lines[i]), 62) << "line " << i + 1;
  }
  const std::string& normal = config::RoleEscape(config::RoleHelpNormal);
  const std::string& bright = config::RoleEscape(config::RoleHelpBright);
  // A heading: rules in role 9, the name in role 10. A key line: the key in
  // the viewer's attribute, the description in role 9.
  EXPECT_EQ(lines[0], normal + std::string(23, '\xC4') + " " + bright + "Navigation" + normal +
                          " " + std::string(27, '\xC4'));
  EXPECT_EQ(lines[1], "    PgUp" + normal + ": Read the PREVIOUS sector");
  config::ResetColourScheme();
}

class CommandHelp : public testing_support::EditorTest {
 protected:
  static bool HelpShown() { return Cells(4, 29, 26) == "[ Read Mode Command Keys ]"; }
  static int ThumbRow() {
    for (int row = 6; row <= 21; ++row)
      if (HeadlessHost::Char(row, 10) == 0x04) return row;
    return 0;
  }
};

TEST_F(CommandHelp, WindowPromptAndScrollBar) {
  std::string target = PatternFile("target.bin", 2048);
  std::string before;
  host.Pause(5)
      .Check([&] { before = HeadlessHost::ScreenText(); })
      .Key("F10")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(HelpShown());
        EXPECT_EQ(HeadlessHost::Char(4, 10), 0xDA);
        EXPECT_EQ(HeadlessHost::Char(4, 75), 0xBF);
        EXPECT_EQ(HeadlessHost::Char(23, 10), 0xC0);
        EXPECT_EQ(HeadlessHost::Char(23, 75), 0xD9);
        EXPECT_EQ(HeadlessHost::Attr(4, 29), Help10) << "the brackets";
        EXPECT_EQ(Attrs(4, 31, 22), std::vector<uint8_t>(22, Help9)) << "the words";
        EXPECT_EQ(Cells(23, 35, 16), " Press: ↓ ↑ Esc ");
        EXPECT_EQ(Cells(5, 10, 1), "▲");
        EXPECT_EQ(Cells(22, 10, 1), "▼");
        EXPECT_EQ(ThumbRow(), 6);
        ExpectLinesFrom(1);
        EXPECT_EQ(Attrs(6, 12, 8), std::vector<uint8_t>(8, Help10)) << "a key name";
        EXPECT_EQ(HeadlessHost::Attr(6, 20), Help9) << "its description";
        EXPECT_EQ(HeadlessHost::Attr(5, 12), Help9) << "a rule";
        EXPECT_EQ(HeadlessHost::Attr(5, 36), Help10) << "a group name";
        EXPECT_EQ(Cells(5, 74, 1), " ");
      })
      .Key("Esc")
      .Pause(5)
      .Check([&] { EXPECT_EQ(HeadlessHost::ScreenText(), before); });
  Run({target});
}

TEST_F(CommandHelp, KeysScrollWithinTheLimitsAndOnlyEscCloses) {
  std::string target = PatternFile("target.bin", 2048);
  host.Key("F10").Key("Up").Pause(5).Check([] { ExpectLinesFrom(1); });
  for (int i = 0; i < LastTop; ++i) host.Key("Down");
  host.Pause(5)
      .Check([] {
        ExpectLinesFrom(LastTop + 1);
        EXPECT_EQ(ThumbRow(), 21);
      })
      .Key("Down")
      .Pause(5)
      .Check([] { ExpectLinesFrom(LastTop + 1); })
      .Key("Home")
      .Pause(5)
      .Check([] { ExpectLinesFrom(1); })
      .Key("End")
      .Pause(5)
      .Check([] { ExpectLinesFrom(LastTop + 1); })
      .Keys("Up Up")
      .Pause(5)
      .Check([] { ExpectLinesFrom(LastTop - 1); })
      .Keys("PgUp PgDn Left Right Enter Space F1 F10 q Break")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(HelpShown());
        ExpectLinesFrom(LastTop - 1);
      })
      .Key("Esc")
      .Pause(5)
      .Check([] { EXPECT_FALSE(HelpShown()); });
  Run({target});
}

// The arrows repeat while the button is held; the prompt's "Esc" and the
// ends of the track act once.
TEST_F(CommandHelp, MouseZones) {
  // A repeating zone waits this long before it looks at the button again.
  constexpr unsigned RepeatTime = 150;
  std::string target = PatternFile("target.bin", 2048);
  host.Key("F10")
      .Pause(5)
      .Press(22, 10)  // the scroll bar's down arrow, held
      .Pause(450)
      .Release(22, 10)
      .Pause(RepeatTime)
      .Check([] { EXPECT_GE(TopShown(), 2) << "scrolled more than once while held"; })
      .Click(21, 10)  // the bottom of the track: End
      .Pause(5)
      .Check([] { EXPECT_EQ(TopShown(), LastTop); })
      .Click(23, 45)  // the prompt's up arrow
      .Pause(RepeatTime)
      .Check([] { EXPECT_EQ(TopShown(), LastTop - 1); })
      .Click(23, 43)  // the prompt's down arrow
      .Pause(RepeatTime)
      .Check([] { EXPECT_EQ(TopShown(), LastTop); })
      .Click(6, 10)  // the top of the track: Home
      .Pause(5)
      .Check([] { EXPECT_EQ(TopShown(), 0); })
      .Click(5, 10)  // the up arrow at the top
      .Pause(RepeatTime)
      .Click(12, 40)  // inside the window, no zone
      .Click(23, 46)  // between the prompt's arrow and "Esc"
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(HelpShown());
        EXPECT_EQ(TopShown(), 0);
      })
      .Click(23, 48)  // "Esc"
      .Pause(5)
      .Check([] { EXPECT_FALSE(HelpShown()); });
  Run({target});
}

// The lines are built anew at each F10: after Del the help is monochrome,
// after Ins in colour again.
TEST_F(CommandHelp, ShowsTheColoursInUse) {
  std::string target = PatternFile("target.bin", 2048);
  const auto colours = [](uint8_t nine, uint8_t ten) {
    return [nine, ten] {
      EXPECT_EQ(HeadlessHost::Attr(4, 29), ten);
      EXPECT_EQ(HeadlessHost::Attr(4, 31), nine);
      EXPECT_EQ(HeadlessHost::Attr(6, 12), ten);
      EXPECT_EQ(HeadlessHost::Attr(6, 20), nine);
      EXPECT_EQ(HeadlessHost::Attr(5, 36), ten);
    };
  };
  host.Key("F10").Pause(5).Check(colours(Help9, Help10)).Key("Esc");
  host.Key("Del").Key("F10").Pause(5).Check(colours(Mono9, Mono10)).Key("Esc");
  host.Key("Ins").Key("F10").Pause(5).Check(colours(Help9, Help10)).Key("Esc");
  Run({target});
}

}  // namespace
