#include "view/main_screen_input.h"

#include <cstdint>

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
    {3846, 3858, 315},  // row 25, columns 4-10: F1:Save
    {3862, 3876, 316},  // 12-19: F2:Write
    {3880, 3892, 317},  // 21-27: F3:Edit
    {3896, 3908, 318},  // 29-35: F4:Seek
    {3912, 3922, 319},  // 37-42: F5:New
    {3926, 3938, 320},  // 44-50: F6:>Hex
    {3942, 3956, 321},  // 52-59: F7:ASCII
    {3960, 3974, 322},  // 61-68: F8:>Text
    {3978, 3992, 324},  // 70-77: F10:Help
    {482, 482, 327},    // row 4, column 2: top of the track, Home
    {3522, 3522, 335},  // row 23, column 2: bottom of the track, End
};

constexpr uint16_t RightButton = 2;
constexpr uint16_t LeftAndRight = 3;

}  // namespace

ui::KeyCode MainScreenInput() {
  ui::ClearHotZones();
  // The position bar's arrows repeat while the button is held.
  ui::SetHotZone(1, 3, 2, 2, 328, false);
  ui::SetHotZone(2, 24, 2, 2, 336, false);
  ui::WaitRelease = true;
  ui::MouseShow();
  ui::KeyCode key = ui::WaitInput();
  ui::MouseHide();
  if (key >= 0) return key;

  const uint16_t buttons = static_cast<uint16_t>(-key);
  for (const MouseSpot& spot : MouseSpots) {
    if (ui::MouseOffset < spot.startOffset || ui::MouseOffset > spot.endOffset) continue;
    ui::KeyCode mapped = spot.key;
    if (mapped >= 315 && mapped <= 324) {
      if (buttons == RightButton) mapped += 25;
      if (buttons == LeftAndRight) mapped += 45;
    }
    return mapped;
  }
  return key;
}

}  // namespace view
