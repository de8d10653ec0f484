// Framed boxes, their shadow and the growing animation.
#include <algorithm>

#include "platform/clock.h"
#include "platform/video.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

struct FrameChars {
  uint8_t top, bottom, side, topLeft, topRight, bottomLeft, bottomRight;
};

FrameChars FrameOfStyle(int style) {
  switch (style) {
    case 1:
      return {0xC4, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9};
    case 2:
      return {0xCD, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
    case 3:
      return {0xCD, 0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE};
    case 4:
      return {0xDF, 0xDC, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};
    case 5:
      return {0xDC, 0xDF, 0xDB, 0xDC, 0xDC, 0xDF, 0xDF};
    default:
      return {' ', ' ', ' ', ' ', ' ', ' ', ' '};
  }
}

constexpr int MonoFrameDelayMs = 10;
int explodeFrames = 0;

// Sets the attribute of the cells of a rectangle that lie on the screen.
void ShadeOnScreen(int row, int col, int rows, int cols, uint8_t attr) {
  int firstRow = std::max(row, 1), lastRow = std::min(row + rows - 1, platform::ScreenRows);
  int firstCol = std::max(col, 1), lastCol = std::min(col + cols - 1, platform::ScreenCols);
  if (firstRow > lastRow || firstCol > lastCol) return;
  FillAttr(firstRow, firstCol, lastRow - firstRow + 1, lastCol - firstCol + 1, attr);
}

// The shadow falls one column left of the box and one row below it; the
// characters under it stay, only their attribute darkens. It is kept within
// the screen, where a box at the left or bottom edge would reach past it.
void DrawShadow(int row, int col, int height, int width) {
  uint8_t shadowAttr = AttrAt(row + 1, col - 1) == 0x07 ? 0x08 : 0x07;
  if (row + height < platform::ScreenRows)
    ShadeOnScreen(row + 1, col - 1, height + 1, 1, shadowAttr);
  if (col > 2) ShadeOnScreen(row + height + 1, col, 1, width - 1, shadowAttr);
}

}  // namespace

void DrawBox(int row, int col, int height, int width, uint8_t attr, int style, bool shadow) {
  FrameChars f = FrameOfStyle(style);
  auto cell = [](uint8_t ch) { return std::string(1, static_cast<char>(ch)); };
  WriteAt(row, col, attr, cell(f.topLeft));
  WriteAt(row, col + width, attr, cell(f.topRight));
  WriteAt(row + height, col, attr, cell(f.bottomLeft));
  WriteAt(row + height, col + width, attr, cell(f.bottomRight));
  FillArea(row, col + 1, 1, width - 1, attr, f.top);
  FillArea(row + height, col + 1, 1, width - 1, attr, f.bottom);
  FillArea(row + 1, col, height - 1, 1, attr, f.side);
  FillArea(row + 1, col + width, height - 1, 1, attr, f.side);
  FillArea(row + 1, col + 1, height - 1, width - 1, attr, ' ');
  if (shadow) DrawShadow(row, col, height, width);
}

void ExplodeBox(int row, int col, int height, int width, uint8_t attr, int style, bool shadow) {
  explodeFrames = 0;
  if (height < 1 || width < 1) {
    DrawBox(row, col, height, width, attr, style, shadow);
    explodeFrames = 1;
    return;
  }
  int step = std::min(width / height + 1, 4);
  int top = row + height / 2, bottom = row + height - height / 2;
  int left = col + width / 2, right = col + width - width / 2;
  for (;;) {
    if (top > row) --top;
    if (bottom < row + height) ++bottom;
    if (left > col) left = std::max(left - step, col);
    if (right < col + width) right = std::min(right + step, col + width);
    DrawBox(top, left, bottom - top, right - left, attr, style, shadow);
    ++explodeFrames;
    // On colour adapters the per-cell retrace wait paced the frames; the
    // monochrome adapter needs a pause of its own.
    if (MonoDisplay) platform::Delay(MonoFrameDelayMs);
    if (top == row && bottom == row + height && left == col && right == col + width) break;
  }
}

int LastExplodeFrames() {
  return explodeFrames;
}

}  // namespace ui
