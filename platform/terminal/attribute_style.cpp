#include "platform/terminal/attribute_style.h"

namespace platform {
namespace {

// The monochrome adapter knew four looks and two extras: foreground and
// background both 0 is invisible, background 7 over foreground 0 is
// reverse, foreground 1 is underlined, everything else is normal; bit 3
// brightens, bit 7 blinks.
CellStyle MonochromeStyle(uint8_t attr) {
  CellStyle s;
  s.blink = (attr & 0x80) != 0;
  switch (attr & 0x77) {
    case 0x00:
      s.invisible = true;
      return s;
    case 0x70:
      s.reverse = true;
      return s;
    default:
      break;
  }
  s.bold = (attr & 0x08) != 0;
  s.underline = (attr & 0x07) == 0x01;
  return s;
}

}  // namespace

CellStyle StyleForAttribute(uint8_t attr, TerminalPalette palette) {
  if (palette == TerminalPalette::Monochrome) return MonochromeStyle(attr);
  CellStyle s;
  s.blink = (attr & 0x80) != 0;
  s.background = AnsiColour((attr >> 4) & 0x07);
  if (palette == TerminalPalette::SixteenColours) {
    s.foreground = AnsiColour(attr & 0x0F);
    return s;
  }
  s.foreground = AnsiColour(attr & 0x07);
  s.bold = (attr & 0x08) != 0;
  if (s.foreground == 0 && s.background == 0) {
    // Eight-colour terminals have no pair left for black on black: dark
    // grey becomes dim grey, plain black on black a blank.
    s.foreground = 7;
    s.invisible = !s.bold;
    s.dim = s.bold;
    s.bold = false;
  }
  return s;
}

}  // namespace platform
