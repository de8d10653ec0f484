/*
 * Keeps the state of one mouse driver, which the program sets up and a host feeds with reports.
 * Each report is compared with the stored position and buttons, the differences become event bits,
 * and the handler is called directly from the report when it wants one of them.
 */
#include "platform/mouse_driver.h"

namespace platform {

MouseDriverState MouseDriver;

void InstallMouseDriver(bool available) {
  MouseDriver = MouseDriverState{};
  MouseDriver.installed = available;
}

bool MouseDriverInstalled() {
  return MouseDriver.installed;
}

void MouseDriverReset() {
  if (!MouseDriver.installed) return;
  bool installed = MouseDriver.installed;
  // Buttons still held survive the reset; otherwise the next report would count them as pressed
  // anew.
  uint16_t buttons = MouseDriver.buttons;
  MouseDriver = MouseDriverState{};
  MouseDriver.installed = installed;
  MouseDriver.buttons = buttons;
}

void MouseDriverShow() {
  // The counter stops at 0, so extra calls to show are not saved up, while two hides need two
  // shows.
  if (MouseDriver.installed && MouseDriver.showCounter < 0) ++MouseDriver.showCounter;
}

void MouseDriverHide() {
  if (MouseDriver.installed) --MouseDriver.showCounter;
}

void MouseDriverSetPosition(uint16_t x, uint16_t y) {
  MouseDriver.x = x;
  MouseDriver.y = y;
}

void MouseDriverSetTextPointer(uint16_t screenMask, uint16_t pointerMask) {
  MouseDriver.screenMask = screenMask;
  MouseDriver.pointerMask = pointerMask;
}

void MouseDriverSetHandler(uint16_t mask, MouseEventHandlerFn handler) {
  MouseDriver.handlerMask = mask;
  MouseDriver.handler = handler;
}

void ReportMouse(uint16_t buttons, int row0, int col0) {
  if (!MouseDriver.installed) return;
  // Cells outside the 25 by 80 screen move to its edge: column 100 becomes 79, x = 632.
  if (row0 < 0) row0 = 0;
  if (col0 < 0) col0 = 0;
  if (row0 > 24) row0 = 24;
  if (col0 > 79) col0 = 79;
  uint16_t x = static_cast<uint16_t>(col0 * 8);
  uint16_t y = static_cast<uint16_t>(row0 * 8);
  uint16_t events = 0;
  if (x != MouseDriver.x || y != MouseDriver.y) events |= MouseMoved;
  // Going from left (1) to right (2) gives pressed = 2 and released = 1, hence RightPressed and
  // LeftReleased in one call.
  uint16_t pressed = buttons & ~MouseDriver.buttons;
  uint16_t released = MouseDriver.buttons & ~buttons;
  if (pressed & 1) events |= LeftPressed;
  if (released & 1) events |= LeftReleased;
  if (pressed & 2) events |= RightPressed;
  if (released & 2) events |= RightReleased;
  if (pressed & 4) events |= MiddlePressed;
  if (released & 4) events |= MiddleReleased;
  // The new state is stored before the handler runs, so a handler that reads the driver sees this
  // report.
  MouseDriver.x = x;
  MouseDriver.y = y;
  MouseDriver.buttons = buttons;
  // A middle button change is reported too: the driver passes the whole
  // button state with any event the handler asked for.
  uint16_t wanted = events & MouseDriver.handlerMask;
  if ((pressed | released) & 4) wanted |= events & (MiddlePressed | MiddleReleased);
  if (MouseDriver.handler && wanted) MouseDriver.handler(wanted, buttons, x, y);
}

}  // namespace platform
