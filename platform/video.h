// The PC's text screen as the program sees it: video memory, the BIOS
// video state and the CGA colour-select register. This array is the single
// truth of what is on screen; a host presents it, nothing else draws.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;
constexpr int ScreenBytes = ScreenRows * ScreenCols * 2;  // 4000

// BIOS video mode of a monochrome adapter.
constexpr uint8_t MonoVideoMode = 7;
constexpr uint8_t ColourVideoMode = 3;

struct VideoHardware {
  // Cells in screen order, character then attribute.
  std::array<uint8_t, ScreenBytes> memory{};
  uint8_t mode = ColourVideoMode;  // BIOS data area 0040:0049
  uint16_t columns = ScreenCols;   // BIOS data area 0040:004A
  uint16_t cursorLines = 0x0607;   // BIOS data area 0040:0060; bit 5 of the high byte hides
  uint8_t cursorRow = 0;           // 0-based, as the BIOS keeps it
  uint8_t cursorCol = 0;
  uint8_t colourSelect = 0;  // CGA colour-select register (port 3D9h): low nibble = border
};

extern VideoHardware Video;

// Puts the screen into its power-on state: blank cells in attribute 07h, the
// cursor at the top left with the colour adapter's underline.
void ResetVideo(uint8_t mode);

inline uint8_t& CellChar(int row0, int col0) {
  return Video.memory[(row0 * ScreenCols + col0) * 2];
}
inline uint8_t& CellAttr(int row0, int col0) {
  return Video.memory[(row0 * ScreenCols + col0) * 2 + 1];
}

inline bool CursorHidden() {
  return (Video.cursorLines & 0x2000) != 0;
}

}  // namespace platform
