#include "platform/headless_host.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"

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
