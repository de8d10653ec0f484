#include "platform/terminal_mouse.h"

#include <curses.h>

#include <algorithm>

#include "platform/video.h"

namespace platform {
namespace {

struct ButtonBits {
  mmask_t pressed, released;
  uint16_t pc;
};

// ncurses counts left, middle, right; the PC driver left, right, middle.
constexpr ButtonBits Buttons[] = {
    {BUTTON1_PRESSED, BUTTON1_RELEASED, 1},
    {BUTTON3_PRESSED, BUTTON3_RELEASED, 2},
    {BUTTON2_PRESSED, BUTTON2_RELEASED, 4},
};

}  // namespace

MouseUpdate TranslateMouseEvent(uint16_t buttonsBefore, unsigned long bstate, int y, int x, int top,
                                int left) {
  int row0 = y - top, col0 = x - left;
  bool inside = row0 >= 0 && row0 < ScreenRows && col0 >= 0 && col0 < ScreenCols;
  uint16_t pressed = 0, released = 0;
  for (const ButtonBits& b : Buttons) {
    if (bstate & b.pressed) pressed |= b.pc;
    if (bstate & b.released) released |= b.pc;
  }
  // A press beside the screen is no click on it; a release counts anywhere,
  // so a button never stays down in the driver.
  uint16_t buttons = static_cast<uint16_t>((buttonsBefore | (inside ? pressed : 0)) & ~released);
  bool moved = (bstate & REPORT_MOUSE_POSITION) != 0 && (inside || buttonsBefore != 0);
  MouseUpdate u;
  u.report = buttons != buttonsBefore || moved;
  u.buttons = buttons;
  u.row0 = std::clamp(row0, 0, ScreenRows - 1);
  u.col0 = std::clamp(col0, 0, ScreenCols - 1);
  return u;
}

}  // namespace platform
