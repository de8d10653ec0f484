#include "platform/terminal_mouse.h"

#include <curses.h>

#include <algorithm>

#include "platform/video.h"

namespace platform {
namespace {

struct ButtonBits {
  mmask_t pressed, released, clicked;
  uint16_t pc;
};

// ncurses counts left, middle, right; the PC driver left, right, middle.
constexpr ButtonBits Buttons[] = {
    {BUTTON1_PRESSED, BUTTON1_RELEASED,
     BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, 1},
    {BUTTON3_PRESSED, BUTTON3_RELEASED,
     BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, 2},
    {BUTTON2_PRESSED, BUTTON2_RELEASED,
     BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED, 4},
};

}  // namespace

MouseUpdates TranslateMouseEvent(uint16_t buttonsBefore, unsigned long bstate, int y, int x,
                                 int top, int left) {
  int row0 = y - top, col0 = x - left;
  bool inside = row0 >= 0 && row0 < ScreenRows && col0 >= 0 && col0 < ScreenCols;
  uint16_t pressed = 0, released = 0, clicked = 0;
  for (const ButtonBits& b : Buttons) {
    if (bstate & b.pressed) pressed |= b.pc;
    if (bstate & b.released) released |= b.pc;
    if (bstate & b.clicked) clicked |= b.pc;
  }
  // A click of a button the driver holds down (its press was seen before)
  // is that button's release, and counts anywhere as a release does.
  const uint16_t heldAndClicked = clicked & buttonsBefore;
  released |= heldAndClicked;
  clicked &= static_cast<uint16_t>(~heldAndClicked);
  // A press beside the screen is no click on it; a release counts anywhere,
  // so a button never stays down in the driver.
  if (!inside) pressed = clicked = 0;
  MouseUpdates u;
  u.first.buttons = static_cast<uint16_t>((buttonsBefore | pressed | clicked) & ~released);
  bool moved = (bstate & REPORT_MOUSE_POSITION) != 0 && (inside || buttonsBefore != 0);
  u.first.report = u.first.buttons != buttonsBefore || moved;
  u.first.row0 = std::clamp(row0, 0, ScreenRows - 1);
  u.first.col0 = std::clamp(col0, 0, ScreenCols - 1);
  if (clicked) {
    u.second = u.first;
    u.second.buttons = static_cast<uint16_t>(u.first.buttons & ~clicked);
  }
  return u;
}

std::optional<KeyPress> WheelKey(unsigned long bstate) {
  constexpr uint8_t UpScan = 0x48, DownScan = 0x50;
  if (bstate & BUTTON4_PRESSED) return KeyPress{UpScan, 0};
#ifdef BUTTON5_PRESSED
  if (bstate & BUTTON5_PRESSED) return KeyPress{DownScan, 0};
#endif
  return std::nullopt;
}

}  // namespace platform
