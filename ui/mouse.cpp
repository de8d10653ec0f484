// The mouse driver as the toolkit follows it: found and reset at start-up,
// its event handler recording the buttons and the pointer's cell.
#include "ui/mouse.h"

#include "platform/mouse_driver.h"
#include "platform/video.h"

namespace ui {

MouseInputState MouseInput;

namespace {

constexpr int DriverUnitsPerCell = 8;
// Software text pointer: the cell keeps its character, its background bits
// are inverted and its foreground turns black.
constexpr uint16_t PointerScreenMask = 0x70FF;
constexpr uint16_t PointerCursorMask = 0x7000;

}  // namespace

void MouseInit(uint16_t eventMask) {
  MousePresent = false;
  MouseCol = 255;
  MouseRow = 255;
  MouseShown = false;
  MouseButtons = 0;
  MouseOffset = 65535;
  if (!platform::MouseDriverInstalled()) return;
  platform::MouseDriverReset();  // its result is not examined: a driver that is there is present
  MousePresent = true;
  platform::MouseDriverSetHandler(eventMask, &MouseEventHandler);
  platform::MouseDriverSetTextPointer(PointerScreenMask, PointerCursorMask);
  platform::MouseDriverSetPosition(0, 0);
}

// Called by the driver on every event it was asked for; it only stores.
void MouseEventHandler(uint16_t /*events*/, uint16_t buttons, uint16_t x, uint16_t y) {
  MouseCol = static_cast<uint8_t>(x / DriverUnitsPerCell);
  MouseRow = static_cast<uint8_t>(y / DriverUnitsPerCell);
  MouseButtons = buttons;
  MouseOffset = static_cast<uint16_t>((MouseRow * platform::Video.columns + MouseCol) * 2);
}

// The pointer's own state is kept here, so extra calls never unbalance the
// driver's show counter.
void MouseShow() {
  if (!MousePresent || MouseShown) return;
  platform::MouseDriverShow();
  MouseShown = true;
}

void MouseHide() {
  if (!MousePresent || !MouseShown) return;
  platform::MouseDriverHide();
  MouseShown = false;
}

void MouseDone() {
  if (!MousePresent) return;
  platform::MouseDriverReset();  // also removes the event handler
  MousePresent = false;
}

void ResetMouseState() {
  MouseInput = {};
}

}  // namespace ui
