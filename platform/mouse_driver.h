// The mouse driver (int 33h) as the program calls it, and the entry point
// through which a host reports pointer events. Positions are in the driver's
// text-mode coordinates: 8 units per column and per row.
#pragma once

#include <cstdint>

namespace platform {

// Event mask bits, as the driver passes them to the event handler.
constexpr uint16_t MouseMoved = 0x01;
constexpr uint16_t LeftPressed = 0x02;
constexpr uint16_t LeftReleased = 0x04;
constexpr uint16_t RightPressed = 0x08;
constexpr uint16_t RightReleased = 0x10;
constexpr uint16_t MiddlePressed = 0x20;
constexpr uint16_t MiddleReleased = 0x40;

using MouseEventHandlerFn = void (*)(uint16_t events, uint16_t buttons, uint16_t x, uint16_t y);

struct MouseDriverState {
  bool installed = false;  // the int 33h vector points at a driver
  int showCounter = -1;    // the driver's own counter: shown when 0
  uint16_t buttons = 0;    // buttons down now: bit 0 left, 1 right, 2 middle
  uint16_t x = 0, y = 0;   // pointer position, driver units
  MouseEventHandlerFn handler = nullptr;
  uint16_t handlerMask = 0;
  uint16_t screenMask = 0x77FF;  // text pointer: cell = (cell AND screen) XOR pointer
  uint16_t pointerMask = 0x7700;
};

extern MouseDriverState MouseDriver;

// Whether the int 33h vector holds a driver.
bool MouseDriverInstalled();
// Service 00h: reset; removes the event handler and hides the pointer.
void MouseDriverReset();
// Services 01h and 02h.
void MouseDriverShow();
void MouseDriverHide();
// Service 04h.
void MouseDriverSetPosition(uint16_t x, uint16_t y);
// Service 0Ah: software text pointer.
void MouseDriverSetTextPointer(uint16_t screenMask, uint16_t pointerMask);
// Service 0Ch: installs the event handler for the events in mask.
void MouseDriverSetHandler(uint16_t mask, MouseEventHandlerFn handler);

inline bool MousePointerVisible() {
  return MouseDriver.installed && MouseDriver.showCounter >= 0;
}

// Host side. `available` says whether the terminal reports the mouse at all;
// the driver counts as installed only then.
void InstallMouseDriver(bool available);
// A report: buttons down now and the pointer's 0-based text cell. The driver
// works out the events from the change and calls the handler.
void ReportMouse(uint16_t buttons, int row0, int col0);

}  // namespace platform
