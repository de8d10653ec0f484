// HelpViewer with lists of its own, placed away from the command help: the
// layout and the mouse zones follow the window, a list that fits has no
// prompt or scroll bar, and wide lines stay inside the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/help_viewer.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/key_codes.h"

namespace {

constexpr uint8_t Attr = 0x1E;

class HelpViewerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ui::InitToolkit();
  }
  // "help line number 01" and on: 19 cells each, then the end mark.
  static std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
      std::string n = std::to_string(i);
      lines.push_back("help line number " + std::string(2 - n.size(), '0') + n);
    }
    lines.emplace_back();
    lines.push_back("never shown: after the end mark");
    return lines;
  }
};

TEST_F(HelpViewerTest, AListThatFitsHasNoPromptNorScrollBar) {
  PaintPattern();
  const auto before = Snapshot();
  std::string shown;
  host.Keys("Down End Home Up PgDn")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(Chars(6, 20, 28), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
        EXPECT_EQ(Chars(7, 20, 28), "\xB3 one   \xB3");
        EXPECT_EQ(Chars(9, 20, 28), "\xB3 three \xB3");
        EXPECT_EQ(Chars(10, 20, 28), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9") << "no prompt";
      })
      .Key("Esc");
  dialogs::HelpViewer(6, 20, Attr, "", {"one", "two", "three", ""});
  EXPECT_EQ(Snapshot(), before) << "the screen comes back as it was";
}

TEST_F(HelpViewerTest, ZonesFollowTheWindow) {
  // Row 2, column 5: 21 rows high, the prompt on row 23 from column 8
  // (down arrow 16, up arrow 18, "Esc" 20-22), the scroll bar in column 5.
  const auto top = [](int n) {
    std::string n2 = std::to_string(n);
    return [n2] {
      EXPECT_EQ(Chars(3, 7, 25), "help line number " + std::string(2 - n2.size(), '0') + n2);
    };
  };
  host.Pause(5)
      .Check([] {
        EXPECT_EQ(Chars(23, 8, 23), " Press: \x19 \x18 Esc ");
        EXPECT_EQ(Chars(3, 5, 5), "\x1E");
        EXPECT_EQ(Chars(22, 5, 5), "\x1F");
      })
      .Check(top(1))
      .Click(23, 16)
      .Pause(150)
      .Check(top(2))
      .Click(22, 5)
      .Pause(150)
      .Check(top(3))
      .Click(3, 5)
      .Pause(150)
      .Check(top(2))
      .Click(21, 5)
      .Pause(5)
      .Check(top(21))  // 40 lines on 20 rows: lines 21 to 40
      .Click(23, 18)
      .Pause(150)
      .Check(top(20))
      .Click(4, 5)
      .Pause(5)
      .Check(top(1))
      .Click(23, 47)  // where the command help's "Esc" is: nothing here
      .Pause(5)
      .Check([] { EXPECT_EQ(Chars(23, 8, 23), " Press: \x19 \x18 Esc "); })
      .Click(23, 21);  // "Esc"
  dialogs::HelpViewer(2, 5, Attr, "Numbers", Numbered(40));
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(HelpViewerTest, WideLinesStayInsideTheFrame) {
  PaintPattern();
  const std::string wide(60, 'w');
  const auto nextRow = Chars(7, 1, 3);
  host.Pause(5)
      .Check([&] {
        EXPECT_EQ(Chars(6, 42, 78), std::string(37, 'w'));
        EXPECT_EQ(Chars(6, 79, 80), " \xB3") << "a blank column, then the frame";
        EXPECT_EQ(Chars(5, 80, 80), "\xBF");
        EXPECT_EQ(Chars(7, 1, 3), nextRow) << "nothing spills onto the next row";
      })
      .Key("Esc");
  dialogs::HelpViewer(5, 40, Attr, "", {wide, ""});
}

}  // namespace
