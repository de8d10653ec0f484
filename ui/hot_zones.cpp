// Input from the keyboard or the mouse as one KeyCode: a click is turned
// into a key by the hot zones of the screen or dialog that waits.
#include "platform/clock.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace ui {

namespace {

// A held button on a zone that does not wait for the release repeats at
// this pace, about ten times a second.
constexpr unsigned RepeatPauseMs = 100;

// Waits, for at most `milliseconds`, while a button is held and no key is
// waiting.
void WaitWhileHeld(unsigned milliseconds) {
  uint32_t start = platform::MillisecondsNow();
  while (MouseButtons != 0 && !KeyWaiting()) {
    uint32_t elapsed = platform::MillisecondsSince(start);
    if (elapsed >= milliseconds) return;
    platform::WaitForInputOrTimeout(static_cast<int>(milliseconds - elapsed));
  }
}

}  // namespace

void ClearHotZones() {
  HotZones.fill(HotZone{});
}

void SetHotZone(int n, int row, int c1, int c2, KeyCode key, bool waitRelease) {
  if (n < 1 || n > HotZoneCount) return;
  HotZones[n - 1] = HotZone{CellOffset(row, c1), CellOffset(row, c2), key,
                            static_cast<uint16_t>(waitRelease ? 1 : 0)};
}

KeyCode LookupHotZone() {
  KeyCode result = static_cast<KeyCode>(-MouseButtons);
  // An entry starting at 0 ends the table and hides every entry after it.
  for (const HotZone& zone : HotZones) {
    if (zone.StartOffset == 0) break;
    if (zone.StartOffset <= MouseOffset && MouseOffset <= zone.EndOffset) {
      result = zone.ZoneKey;
      WaitRelease = zone.WaitRelease != 0;
      break;
    }
  }
  return result;
}

KeyCode WaitInput() {
  if (!MouseEnabled) return ReadKeyCode();
  // The pause of a held button comes before its next step, so the step is
  // taken with the buttons as they are then, and a release during the
  // pause ends the repeat without a further step.
  if (RepeatPending) {
    RepeatPending = false;
    WaitWhileHeld(RepeatPauseMs);
  }
  KeyCode result = 0;
  for (;;) {
    if (MouseButtons != 0) {
      result = LookupHotZone();
      if (WaitRelease) {
        // Each button comes in a report of its own: one pressed while the
        // first is still down joins the click, so left and right together
        // count as both.
        uint16_t buttons = MouseButtons;
        while (MouseButtons != 0) {
          platform::WaitForInputOrTimeout(-1);
          buttons |= MouseButtons;
        }
        if (result < 0) result = static_cast<KeyCode>(-buttons);
      } else {
        // The button may still be down: the next call reports the click
        // again, so a held button repeats.
        RepeatPending = true;
      }
      break;
    }
    if (KeyWaiting()) break;
    // Looking for a key may have delivered a mouse event; see to it before
    // blocking for the next one.
    if (MouseButtons != 0) continue;
    platform::WaitForInputOrTimeout(-1);
  }
  // A key typed during a click takes the place of the click's result.
  if (KeyWaiting()) result = ReadKeyCode();
  return result;
}

KeyCode WaitAnyInput() {
  const auto zones = HotZones;
  ClearHotZones();
  WaitRelease = true;
  MouseShow();
  const KeyCode key = WaitInput();
  MouseHide();
  HotZones = zones;
  return key;
}

}  // namespace ui
