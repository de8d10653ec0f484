// A terminal's mouse report, as ncurses hands it over, turned into what the
// PC mouse driver's state would become: the buttons down (bit 0 left, bit 1
// right, bit 2 middle) and the text cell of the 80 x 25 screen, which may
// sit anywhere in a larger terminal.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace platform {

struct MouseUpdate {
  bool report = false;  // false: nothing for the driver (a wheel, a press beside the screen)
  uint16_t buttons = 0;
  int row0 = 0, col0 = 0;  // 0-based cell, kept inside the screen
};

// buttonsBefore: the buttons the driver holds down now. bstate: ncurses'
// event bits. y, x: the terminal cell. top, left: where the screen starts.
// ncurses folds a press and a release that arrive together into one
// "clicked" event; that gives two updates, the press and then the release,
// for the driver to get one at a time.
struct MouseUpdates {
  MouseUpdate first, second;  // second.report is false unless a click
};
MouseUpdates TranslateMouseEvent(uint16_t buttonsBefore, unsigned long bstate, int y, int x,
                                 int top, int left);

// A wheel notch in ncurses' event bits (buttons 4 and 5) as the key it
// stands for: Up for a notch away from the user, Down towards; nothing for
// any other report.
std::optional<KeyPress> WheelKey(unsigned long bstate);

}  // namespace platform
