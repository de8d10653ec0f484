#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/clock.h"
#include "toolkit_fixture.h"

namespace {

class KeysTest : public ToolkitTest {
 protected:
  static std::string Clock() {
    platform::TimeOfDay t = platform::GetTimeOfDay();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second,
                  t.hundredths);
    return text;
  }
};

TEST_F(KeysTest, ReadKeyCodeGivesCharactersAndExtendedCodes) {
  struct Case {
    const char* key;
    ui::KeyCode code;
  };
  const std::vector<Case> cases = {
      {"F10", 324},  {"S-F1", 340},  {"C-F1", 350},     {"A-F1", 360}, {"Esc", 27},
      {"Enter", 13}, {"C-e", 5},     {"C-c", 3},        {"Break", 0},  {"Home", 327},
      {"PgDn", 337}, {"S-Tab", 271}, {"A-x", 256 + 45},
  };
  for (const Case& c : cases) host.Key(c.key);
  for (const Case& c : cases) EXPECT_EQ(ui::ReadKeyCode(), c.code) << c.key;
}

TEST_F(KeysTest, ReadKeyRawAndKeyWaiting) {
  platform::PushKey({0x3B, 0});
  EXPECT_TRUE(ui::KeyWaiting());
  EXPECT_TRUE(ui::KeyWaiting());  // asking does not take the key
  uint16_t scan = 0, ascii = 0;
  ui::ReadKeyRaw(scan, ascii);
  EXPECT_EQ(scan, 0x3B);
  EXPECT_EQ(ascii, 0);
  EXPECT_FALSE(ui::KeyWaiting());
}

TEST_F(KeysTest, PauseRunsOnTheClockAcrossAnHour) {
  host.SetClock(12, 59, 58);
  ui::PauseSeconds(5);
  EXPECT_EQ(Clock(), "13:00:03.00");
}

TEST_F(KeysTest, PauseBlocksOncePerSecond) {
  ui::PauseSeconds(20);
  EXPECT_LE(host.Presents(), 21);
}

TEST_F(KeysTest, PauseCountsWholeSecondsOfTheClock) {
  host.SetClock(8, 0, 0, 400);  // the first second is partly gone
  ui::PauseSeconds(1);
  EXPECT_EQ(Clock(), "08:00:01.00");
}

TEST_F(KeysTest, KeyDuringPauseEndsItAndIsSwallowed) {
  host.SetClock(12, 0, 0);
  host.Pause(2500).Key("a").Key("b");
  ui::PauseSeconds(10);
  EXPECT_EQ(Clock(), "12:00:02.50");
  EXPECT_EQ(ui::ReadKeyCode(), 'b');
}

TEST_F(KeysTest, KeyWaitingAtTheStartIsSwallowedAndDoesNotEndThePause) {
  host.SetClock(12, 0, 0);
  platform::PushKey({0x1E, 'a'});
  ui::PauseSeconds(3);
  EXPECT_EQ(Clock(), "12:00:03.00");
  EXPECT_EQ(platform::QueuedKeys(), 0);
}

TEST_F(KeysTest, PauseEndsWhenTheClockJumpsPastItsEnd) {
  // A process suspended mid-pause sees the clock leap over the second it
  // waits for; the pause ends instead of waiting for that second to come round.
  host.SetClock(12, 0, 0);
  host.Pause(1000).Check([&] { host.SetClock(12, 0, 30); });
  ui::PauseSeconds(5);
  EXPECT_EQ(Clock(), "12:00:30.00");
}

}  // namespace

namespace {

// A pasted key reaches a reader only inside a PasteWelcome (a field, the
// edit buffer); anywhere else the paste is dropped with one click, and a
// typed key behind it is read as usual.
TEST_F(KeysTest, PastedKeysReachOnlyAWelcomingReader) {
  for (char c : std::string("yes")) platform::PushKey({0x15, static_cast<uint8_t>(c), true});
  platform::PushKey({0x31, 'n'});
  EXPECT_EQ(ui::ReadKeyCode(), 'n');
  EXPECT_EQ(host.Tones(), (std::vector<platform::ToneRecord>{{1000, 10}})) << "one click a paste";
  platform::PushKey({0x15, 'y', true});
  EXPECT_FALSE(ui::KeyWaiting()) << "a pasted key is no key waiting for a question";
  platform::PushKey({0x15, 'y', true});
  {
    const ui::PasteWelcome field;
    EXPECT_TRUE(ui::KeyWaiting());
    EXPECT_EQ(ui::ReadKeyCode(), 'y');
  }
}

}  // namespace
