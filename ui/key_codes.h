// KeyCodes by name: a character code for an ordinary key, 256 + the BIOS
// scan code for an extended key.
#pragma once

#include "ui/screen.h"

namespace ui {

constexpr KeyCode KeyCtrlA = 1;
constexpr KeyCode KeyCtrlE = 5;
constexpr KeyCode KeyBackspace = 8;
constexpr KeyCode KeyTab = 9;
constexpr KeyCode KeyCtrlL = 12;
constexpr KeyCode KeyEnter = 13;
constexpr KeyCode KeyCtrlR = 18;
constexpr KeyCode KeyCtrlZ = 26;
constexpr KeyCode KeyEsc = 27;
constexpr KeyCode KeyShiftTab = 271;
constexpr KeyCode KeyF1 = 315;
constexpr KeyCode KeyF2 = 316;
constexpr KeyCode KeyF3 = 317;
constexpr KeyCode KeyF4 = 318;
constexpr KeyCode KeyF5 = 319;
constexpr KeyCode KeyF6 = 320;
constexpr KeyCode KeyF8 = 322;
constexpr KeyCode KeyF10 = 324;
constexpr KeyCode KeyHome = 327;
constexpr KeyCode KeyUp = 328;
constexpr KeyCode KeyPgUp = 329;
constexpr KeyCode KeyLeft = 331;
constexpr KeyCode KeyRight = 333;
constexpr KeyCode KeyEnd = 335;
constexpr KeyCode KeyDown = 336;
constexpr KeyCode KeyPgDn = 337;
constexpr KeyCode KeyIns = 338;
constexpr KeyCode KeyDel = 339;
constexpr KeyCode KeyShiftF4 = 343;
constexpr KeyCode KeyShiftF8 = 347;
// A typed character without a glyph (platform::NoGlyphKey).
constexpr KeyCode KeyNoGlyph = 256 + 0xFF;

}  // namespace ui
