// The --show-keys screen on the headless host: what it logs for keys and
// clicks, what it draws, how it ends.
#include "app/show_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_host.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/ui/toolkit_fixture.h"

namespace {

using platform::HeadlessHost;

// A fresh headless machine, as for the toolkit's own tests.
class ShowKeysTest : public ToolkitTest {
 protected:
  // Runs the screen to its end; the exit code, or -1 when the script ran
  // out before it ended.
  int Run() {
    try {
      app::RunShowKeys();
    } catch (const platform::ProgramExit& e) {
      return e.code;
    } catch (const platform::ScriptEnded&) {
      return -1;
    }
  }

  // Columns c1..c2 of a row, as the bytes on screen.
  static std::string Text(int row, int c1, int c2) {
    std::string text;
    for (int col = c1; col <= c2; ++col) text += static_cast<char>(HeadlessHost::Char(row, col));
    return text;
  }
};

TEST_F(ShowKeysTest, LogsKeysAndClicksNewestLastAndEndsAtEscEsc) {
  host.Key("S-F7").Key("C-c").Key("A-x").Key("Break");
  // The zone, then nowhere with the right button; a key right after a
  // click would count as typed during it.
  host.Click(16, 45).Click(3, 5, 2).Pause(50);
  host.Key("Esc").Key("a").Key("Esc").Key("Esc");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(HeadlessHost::Line(21),
            "    6  Click  row 3  col 5  buttons 2  offset 328  KeyCode -2");
  EXPECT_EQ(HeadlessHost::Line(22), "    7  Key    scan 01h  char 1Bh  KeyCode 27  Esc");
  EXPECT_EQ(HeadlessHost::Line(23), "    8  Key    scan 1Eh  char 61h  KeyCode 97  'a'");
  EXPECT_EQ(HeadlessHost::Line(25), "   10  Key    scan 01h  char 1Bh  KeyCode 27  Esc");
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(ShowKeysTest, EachEntrySaysWhatArrived) {
  host.Key("S-F7").Key("C-c").Key("A-x").Key("Break").Click(16, 45);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(HeadlessHost::Line(21), "    1  Key    scan 5Ah  char 00h  KeyCode 346  S-F7");
  EXPECT_EQ(HeadlessHost::Line(22), "    2  Key    scan 2Eh  char 03h  KeyCode 3  C-C");
  EXPECT_EQ(HeadlessHost::Line(23), "    3  Key    scan 2Dh  char 00h  KeyCode 301  A-X");
  EXPECT_EQ(HeadlessHost::Line(24), "    4  Key    scan 00h  char 00h  KeyCode 0  Break");
  EXPECT_EQ(HeadlessHost::Line(25),
            "    5  Click  row 16  col 45  buttons 1  offset 2488  KeyCode 315");
}

TEST_F(ShowKeysTest, DrawsEveryGlyphAndColour) {
  EXPECT_EQ(Run(), -1);
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(HeadlessHost::Char(4 + b / 16, 6 + 2 * (b % 16)), b) << "byte " << b;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg)
      EXPECT_EQ(HeadlessHost::Attr(5 + bg, 45 + 2 * fg), bg * 16 + fg)
          << "bg " << bg << " fg " << fg;
  EXPECT_EQ(Text(16, 42, 53), "[ Zone: F1 ]");
  EXPECT_TRUE(platform::CursorHidden());
}

TEST_F(ShowKeysTest, WithoutAMouseKeysStillWork) {
  platform::InstallMouseDriver(false);
  host.Key("F1").Click(16, 45).Key("Esc").Key("Esc");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Text(18, 42, 75), "Mouse: none (not reported, or off)");
  EXPECT_EQ(Text(19, 42, 54), "Glyphs: UTF-8");
  EXPECT_EQ(HeadlessHost::Line(23), "    1  Key    scan 3Bh  char 00h  KeyCode 315  F1");
}

}  // namespace
