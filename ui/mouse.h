// Mouse input and hot zones: the mouse driver followed through its event
// handler, and clicks turned into KeyCodes by a small table of screen zones
// that the screen or dialog waiting for input installs.
#pragma once

#include <array>
#include <cstdint>

#include "ui/screen.h"

namespace ui {

struct HotZone {
  uint16_t StartOffset = 0;  // 0 ends the table
  uint16_t EndOffset = 0;
  int16_t ZoneKey = 0;
  uint16_t WaitRelease = 0;
  bool operator==(const HotZone&) const = default;
};

constexpr int HotZoneCount = 10;

struct MouseInputState {
  std::array<HotZone, HotZoneCount> HotZones{};
  bool MousePresent = false;
  bool MouseEnabled = false;
  bool MouseShown = false;
  uint16_t MouseButtons = 0;
  uint8_t MouseCol = 255;
  uint8_t MouseRow = 255;
  uint16_t MouseOffset = 65535;
  bool WaitRelease = true;
  // The last WaitInput gave a click on a zone that repeats while held: the
  // next one pauses first.
  bool RepeatPending = false;
  bool operator==(const MouseInputState&) const = default;
};

extern MouseInputState MouseInput;

inline std::array<HotZone, HotZoneCount>& HotZones = MouseInput.HotZones;
inline bool& MousePresent = MouseInput.MousePresent;
inline bool& MouseEnabled = MouseInput.MouseEnabled;
inline bool& MouseShown = MouseInput.MouseShown;
inline uint16_t& MouseButtons = MouseInput.MouseButtons;
inline uint8_t& MouseCol = MouseInput.MouseCol;
inline uint8_t& MouseRow = MouseInput.MouseRow;
inline uint16_t& MouseOffset = MouseInput.MouseOffset;
inline bool& WaitRelease = MouseInput.WaitRelease;
inline bool& RepeatPending = MouseInput.RepeatPending;

// The cell offset of (row, col), 1-based: the measure of zones and MouseOffset.
constexpr uint16_t CellOffset(int row, int col) {
  return static_cast<uint16_t>(((row - 1) * 80 + (col - 1)) * 2);
}

void ClearHotZones();
// Entry n (1-based) covers row, columns c1..c2.
void SetHotZone(int n, int row, int c1, int c2, KeyCode key, bool waitRelease);

KeyCode WaitInput();
// One key or click, with the zones in force set aside: every click then
// waits for its release, so a held button does not act again afterwards.
// For a window that any input closes; the zones come back as they were.
KeyCode WaitAnyInput();
KeyCode LookupHotZone();
void MouseInit(uint16_t eventMask);
void MouseShow();
void MouseHide();
void MouseDone();
void MouseEventHandler(uint16_t events, uint16_t buttons, uint16_t x, uint16_t y);

// Puts the mouse variables and the zone table back to their start values (tests).
void ResetMouseState();

}  // namespace ui
