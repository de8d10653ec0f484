// The vertical scroll bar: arrows, track and thumb in one screen column.
#include <algorithm>

#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {

void DrawScrollBar(int row, int col, int height, uint8_t attr, int64_t current, int64_t total) {
  if (total <= 0) return;  // no position to show; callers draw no bar then
  current = std::clamp(current, int64_t{0}, total);
  WriteAt(row + 1, col, 0x70, "\x1E");
  WriteAt(row + height, col, 0x70, "\x1F");
  FillArea(row + 2, col, height - 2, 1, attr, 0xB0);
  // 64 bits: height times the 2^40 sectors of the largest target still fits.
  int64_t thumbRow = row + 2 + static_cast<int64_t>(height - 3) * current / total;
  WriteAt(static_cast<int>(thumbRow), col, 0x70, "\x04");
}

}  // namespace ui
