#include "view/main_screen_input.h"

#include <cstdint>

#include "ui/key_codes.h"
#include "ui/mouse.h"

namespace view {
namespace {

struct MouseSpot {
  uint16_t startOffset, endOffset;  // cell offsets, inclusive
  ui::KeyCode key;
};

// The labels of the read-mode key bar (name, colon and word, without the
// blanks around them) and the ends of the position bar's track. F9 has no
// label and no spot.
constexpr MouseSpot MouseSpots[] = {
    {3846, 3858, ui::KeyF1},   // row 25, columns 4-10: F1:Save
    {3862, 3876, ui::KeyF2},   // 12-19: F2:Write
    {3880, 3892, ui::KeyF3},   // 21-27: F3:Edit
    {3896, 3908, ui::KeyF4},   // 29-35: F4:Seek
    {3912, 3922, ui::KeyF5},   // 37-42: F5:New
    {3926, 3938, ui::KeyF6},   // 44-50: F6:>Hex
    {3942, 3956, ui::KeyF7},   // 52-59: F7:ASCII
    {3960, 3974, ui::KeyF8},   // 61-68: F8:>Text
    {3978, 3992, ui::KeyF10},  // 70-77: F10:Help
    {482, 482, ui::KeyHome},   // row 4, column 2: top of the track, Home
    {3522, 3522, ui::KeyEnd},  // row 23, column 2: bottom of the track, End
};

constexpr uint16_t RightButton = 2;
constexpr uint16_t LeftAndRight = 3;

}  // namespace

ui::KeyCode MainScreenInput() {
  ui::ClearHotZones();
  // The position bar's arrows repeat while the button is held.
  ui::SetHotZone(1, 3, 2, 2, ui::KeyUp, false);
  ui::SetHotZone(2, 24, 2, 2, ui::KeyDown, false);
  ui::WaitRelease = true;
  ui::MouseShow();
  ui::KeyCode key = ui::WaitInput();
  ui::MouseHide();
  if (key >= 0) return key;

  const uint16_t buttons = static_cast<uint16_t>(-key);
  for (const MouseSpot& spot : MouseSpots) {
    if (ui::MouseOffset < spot.startOffset || ui::MouseOffset > spot.endOffset) continue;
    ui::KeyCode mapped = spot.key;
    // A function key's label: the right button gives its Shift form, both
    // buttons its Alt form.
    if (mapped >= ui::KeyF1 && mapped <= ui::KeyF10) {
      if (buttons == RightButton) mapped += ui::KeyShiftF1 - ui::KeyF1;
      if (buttons == LeftAndRight) mapped += ui::KeyAltF1 - ui::KeyF1;
    }
    return mapped;
  }
  return key;
}

}  // namespace view
