#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace {

TEST(HeadlessHost, PauseAdvancesVirtualClockWithoutRealTime) {
  platform::HeadlessHost host;
  platform::SetHost(&host);
  platform::ResetKeyboard();
  host.Pause(20000).Key("Esc");
  uint32_t before = platform::MillisecondsNow();
  platform::KeyPress key = platform::BiosReadKey();
  EXPECT_EQ(key, (platform::KeyPress{0x01, 0x1B}));
  EXPECT_EQ(platform::MillisecondsNow() - before, 20000u);
  EXPECT_THROW(platform::BiosReadKey(), platform::ScriptEnded);
  platform::SetHost(nullptr);
}

}  // namespace

namespace {

TEST(HeadlessHost, ChecksRunOnlyWhenTheProgramBlocksForInput) {
  platform::HeadlessHost host;
  platform::SetHost(&host);
  platform::ResetKeyboard();
  int checks = 0;
  host.Key("a").Check([&] { ++checks; }).Key("b");
  EXPECT_EQ(platform::BiosReadKey().ascii, 'a');
  // A command that only glances at the keyboard does not reach the check.
  EXPECT_FALSE(platform::BiosKeyWaiting());
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(platform::BiosReadKey().ascii, 'b');
  EXPECT_EQ(checks, 1);
  platform::SetHost(nullptr);
}

}  // namespace

namespace {

// More keys than the BIOS queue holds, typed while the program waits for a
// button's release and reads no keys: none is lost, the release still
// comes, and the keys follow in the order typed.
TEST(HeadlessHost, KeysBeyondAFullQueueWaitForRoomWhileTheMouseGoesOn) {
  platform::HeadlessHost host;
  platform::SetHost(&host);
  platform::ResetKeyboard();
  platform::InstallMouseDriver(true);
  const std::string typed = "abcdefghijklmnopqrst";
  host.Press(3, 5);
  host.Type(typed);
  host.Release(3, 5);
  while (platform::MouseDriver.buttons == 0) platform::WaitForInputOrTimeout(-1);
  while (platform::MouseDriver.buttons != 0) platform::WaitForInputOrTimeout(-1);
  EXPECT_EQ(platform::QueuedKeys(), platform::KeyQueueCapacity);
  EXPECT_FALSE(host.ScriptDone());  // five keys still wait for room
  std::string read;
  for (size_t i = 0; i < typed.size(); ++i)
    read += static_cast<char>(platform::BiosReadKey().ascii);
  EXPECT_EQ(read, typed);
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_THROW(platform::BiosReadKey(), platform::ScriptEnded);
  platform::InstallMouseDriver(false);
  platform::SetHost(nullptr);
}

}  // namespace

namespace {

// The time a tone takes is the time a terminal spends on it: a click too
// short for the bell takes none, a beep its length unless keys are waiting.
TEST(HeadlessHost, TonesTakeTheTimeATerminalSpendsOnThem) {
  platform::HeadlessHost host;
  platform::SetHost(&host);
  platform::ResetKeyboard();
  struct Row {
    const char* what;
    unsigned milliseconds;
    bool keyWaiting;
    uint32_t takes;
  };
  const Row rows[] = {
      {"a click", 10, false, 0},
      {"a beep", 190, false, 190},
      {"a beep with a key waiting", 190, true, 0},
      {"a click with a key waiting", 10, true, 0},
  };
  for (const Row& r : rows) {
    platform::ResetKeyboard();
    if (r.keyWaiting) platform::PushKey({0x1E, 'a'});
    uint32_t before = platform::MillisecondsNow();
    platform::Sound(1000, r.milliseconds);
    EXPECT_EQ(platform::MillisecondsNow() - before, r.takes) << r.what;
  }
  EXPECT_EQ(host.Tones().size(), 4u) << "every tone is recorded";
  platform::ResetKeyboard();
  platform::SetHost(nullptr);
}

}  // namespace
