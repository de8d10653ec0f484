// KeyCodes by name: a character code for an ordinary key, 256 + the BIOS
// scan code for an extended key. Every key the program binds or maps a
// mouse spot to is named here.
#pragma once

#include "ui/screen.h"

namespace ui {

// Extended keys: 256 + the scan code the BIOS gives them with character 0.
constexpr KeyCode ExtendedKey(int scan) {
  return 256 + scan;
}

constexpr KeyCode KeyCtrlBreak = 0;
constexpr KeyCode KeyCtrlA = 1;
constexpr KeyCode KeyCtrlB = 2;
constexpr KeyCode KeyCtrlC = 3;
constexpr KeyCode KeyCtrlE = 5;
constexpr KeyCode KeyCtrlF = 6;
constexpr KeyCode KeyBackspace = 8;
constexpr KeyCode KeyTab = 9;
constexpr KeyCode KeyCtrlL = 12;
constexpr KeyCode KeyEnter = 13;
constexpr KeyCode KeyCtrlN = 14;
constexpr KeyCode KeyCtrlP = 16;
constexpr KeyCode KeyCtrlR = 18;
constexpr KeyCode KeyCtrlU = 21;
constexpr KeyCode KeyCtrlW = 23;
constexpr KeyCode KeyCtrlZ = 26;
constexpr KeyCode KeyEsc = 27;
constexpr KeyCode KeyShiftTab = ExtendedKey(0x0F);

// F1..F10 are scan codes 3Bh..44h; with Shift 54h..5Dh, Ctrl 5Eh..67h, Alt 68h..71h.
constexpr KeyCode KeyF1 = ExtendedKey(0x3B);
constexpr KeyCode KeyF2 = KeyF1 + 1;
constexpr KeyCode KeyF3 = KeyF1 + 2;
constexpr KeyCode KeyF4 = KeyF1 + 3;
constexpr KeyCode KeyF5 = KeyF1 + 4;
constexpr KeyCode KeyF6 = KeyF1 + 5;
constexpr KeyCode KeyF7 = KeyF1 + 6;
constexpr KeyCode KeyF8 = KeyF1 + 7;
constexpr KeyCode KeyF9 = KeyF1 + 8;
constexpr KeyCode KeyF10 = KeyF1 + 9;
constexpr KeyCode KeyShiftF1 = ExtendedKey(0x54);
constexpr KeyCode KeyShiftF2 = KeyShiftF1 + 1;
constexpr KeyCode KeyShiftF3 = KeyShiftF1 + 2;
constexpr KeyCode KeyShiftF4 = KeyShiftF1 + 3;
constexpr KeyCode KeyShiftF5 = KeyShiftF1 + 4;
constexpr KeyCode KeyShiftF6 = KeyShiftF1 + 5;
constexpr KeyCode KeyShiftF7 = KeyShiftF1 + 6;
constexpr KeyCode KeyShiftF8 = KeyShiftF1 + 7;
constexpr KeyCode KeyShiftF10 = KeyShiftF1 + 9;
constexpr KeyCode KeyAltF1 = ExtendedKey(0x68);
constexpr KeyCode KeyAltF7 = KeyAltF1 + 6;

constexpr KeyCode KeyHome = ExtendedKey(0x47);
constexpr KeyCode KeyUp = ExtendedKey(0x48);
constexpr KeyCode KeyPgUp = ExtendedKey(0x49);
constexpr KeyCode KeyLeft = ExtendedKey(0x4B);
constexpr KeyCode KeyRight = ExtendedKey(0x4D);
constexpr KeyCode KeyEnd = ExtendedKey(0x4F);
constexpr KeyCode KeyDown = ExtendedKey(0x50);
constexpr KeyCode KeyPgDn = ExtendedKey(0x51);
constexpr KeyCode KeyIns = ExtendedKey(0x52);
constexpr KeyCode KeyDel = ExtendedKey(0x53);
constexpr KeyCode KeyCtrlPgDn = ExtendedKey(0x76);
constexpr KeyCode KeyCtrlPgUp = ExtendedKey(0x84);

// A typed character without a glyph (platform::NoGlyphKey).
constexpr KeyCode KeyNoGlyph = ExtendedKey(0xFF);

}  // namespace ui
