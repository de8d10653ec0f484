// How a PC text attribute looks on a terminal: the sixteen colours of the
// PC palette where the terminal has them, bright foregrounds as bold where
// it has only eight, and the monochrome adapter's reading of attributes
// (normal, bright, reverse, underline, blink, invisible) where it has none.
#pragma once

#include <cstdint>

namespace platform {

enum class TerminalPalette { Monochrome, EightColours, SixteenColours };

struct CellStyle {
  int foreground = -1;  // terminal colour index, -1: the terminal's own (monochrome)
  int background = -1;
  bool bold = false;
  bool dim = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;  // the cell shows as a blank
  bool operator==(const CellStyle&) const = default;
};

// The terminal's colour index for a PC colour: the PC counts blue, green,
// red as bits 0, 1, 2, the ANSI palette red, green, blue; bit 3 is bright in
// both (PC blue 1 is ANSI 4, PC brown 6 is ANSI 3, PC yellow 14 is ANSI 11).
constexpr int AnsiColour(int pcColour) {
  int rgb = ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
  return rgb | (pcColour & 8);
}

CellStyle StyleForAttribute(uint8_t attr, TerminalPalette palette);

}  // namespace platform
