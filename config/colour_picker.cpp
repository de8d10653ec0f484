/*
 * Runs a modal colour choice on a grid where a cell's row is the high four bits of an attribute
 * and its column the low four. PickColour draws the window, then loops: it shows the candidate on
 * the role's label, moves the frame pointers and reads a key. The result reaches RoleColours only
 * after the loop. The RoleEscapes are not rebuilt here, so texts that splice them in need
 * RebuildRoleEscapes afterwards.
 */
#include "config/colour_picker.h"

#include <string>

#include "config/colour_sample.h"
#include "config/colour_scheme.h"
#include "config/customize_texts.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace config {
namespace {

constexpr uint8_t PickerAttr = 0x0E;
// The grid's top-left cell; the frame runs one cell outside it.
constexpr int GridRow = 5, GridCol = 32, GridSize = 16;
constexpr int LeftFrameCol = GridCol - 1, BottomFrameRow = GridRow + GridSize;

constexpr uint8_t GridCell = 0xFE;        // small square
constexpr uint8_t StartMark = 0x0F;       // sun
constexpr uint8_t RowPointer = 0x1A;      // right arrow
constexpr uint8_t ColPointer = 0x18;      // up arrow
constexpr uint8_t SideFrame = 0xB3;       // vertical line
constexpr uint8_t BottomFrame = 0xC4;     // horizontal line
constexpr uint16_t BlockCursor = 0x000D;  // scan lines 0 to 13

void Put(int row, int col, uint8_t attr, uint8_t ch) {
  ui::WriteAt(row, col, attr, std::string(1, static_cast<char>(ch)));
}

void DrawGrid() {
  for (int r = 0; r < GridSize; ++r)
    for (int c = 0; c < GridSize; ++c)
      Put(GridRow + r, GridCol + c, static_cast<uint8_t>(r * 16 + c), GridCell);
}

// Row 1, column 14 gives 1 * 16 + 14 = 0x1E; PickColour's division and remainder by 16 undo it.
uint8_t AttrOf(int r, int c) {
  return static_cast<uint8_t>(r * 16 + c);
}

}  // namespace

void PickColour(int role) {
  ui::OpenWindow(4, 31, 17, 17, PickerAttr, 1, PickerTitle, PickerAttr, false, true);
  ui::WriteAt(22, 28, PickerAttr, PickerHelp);
  DrawGrid();
  ui::SetCursorLines(BlockCursor);
  ui::SetCursorShape(1);

  const uint8_t startAttr = RoleAttr(role);
  int r = startAttr / 16, c = startAttr % 16;
  Put(GridRow + r, GridCol + c, startAttr, StartMark);
  int previousR = r, previousC = c;
  uint8_t result = startAttr;
  for (;;) {
    DrawColourLabel(role, AttrOf(r, c));
    // The old pointers are wiped before the new ones are drawn. In the other order, a key that
    // leaves the row or column unchanged would erase the pointer just drawn.
    Put(GridRow + previousR, LeftFrameCol, PickerAttr, SideFrame);
    Put(BottomFrameRow, GridCol + previousC, PickerAttr, BottomFrame);
    Put(GridRow + r, LeftFrameCol, PickerAttr, RowPointer);
    Put(BottomFrameRow, GridCol + c, PickerAttr, ColPointer);
    previousR = r;
    previousC = c;
    ui::SetCursor(GridRow + r, GridCol + c);
    const ui::KeyCode key = ui::ReadKeyCode();
    if (key == ui::KeyUp && r > 0) --r;
    if (key == ui::KeyDown && r < GridSize - 1) ++r;
    if (key == ui::KeyLeft && c > 0) --c;
    if (key == ui::KeyRight && c < GridSize - 1) ++c;
    if (key == ui::KeyEnter) {
      result = AttrOf(r, c);
      break;
    }
    if (key == ui::KeyEsc) break;
  }
  RoleColours[role] = result;
  ui::SetCursorShape(0);
  ui::CloseWindow();
  // After Esc the label still shows the last candidate; this puts the kept colour back.
  DrawColourLabel(role, result);
}

}  // namespace config
