#include "config/settings_list.h"

#include "config/colour_picker.h"
#include "config/colour_sample.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_state.h"
#include "ui/key_codes.h"
#include "ui/screen.h"

namespace config {
namespace {

constexpr int ListRows = OptionCount + ColourRoleCount;
constexpr int MarkCol = 2;
constexpr uint8_t MarkAttr = 0x0F;
constexpr const char* RowMark = "\xCD\x10";  // double line, right-pointing triangle
constexpr const char* NoMark = "  ";
constexpr int ValueCol = 33;

int ScreenRow(int cursor) {
  return cursor + 3;
}

void UseFactoryTable(bool monochrome) {
  for (int role = 1; role <= ColourRoleCount; ++role)
    RoleColours[role] = monochrome ? DefaultMonoAttr(role) : DefaultColourAttr(role);
  DrawColourSample();
  DrawColourLabels();
}

// F3, F4 and F5, the same on every row; true when the key was one of them.
bool TableKey(ui::KeyCode key) {
  if (key == ui::KeyF3 || key == ui::KeyF4) {
    UseFactoryTable(key == ui::KeyF3);
    return true;
  }
  if (key == ui::KeyF5) {
    UseStoredSettings();
    DrawEditedSettings();
    return true;
  }
  return false;
}

// An option row takes keys until one leaves it; that key comes back.
ui::KeyCode EditOptionRow(int option) {
  bool& value = EditedOptions[option - 1];
  ui::SetCursorShape(1);
  ui::KeyCode key;
  do {
    ui::SetCursor(ScreenRow(option), ValueCol);
    key = ui::ReadKeyCode();
    if (key == ui::KeyEnter) value = !value;
    if (key == 'Y' || key == 'y') value = true;
    if (key == 'N' || key == 'n') value = false;
    TableKey(key);
    DrawOptionValue(option);
  } while (key != ui::KeyUp && key != ui::KeyDown && key != ui::KeyEsc);
  ui::SetCursorShape(0);
  return key;
}

ui::KeyCode EditColourRow(int role) {
  const ui::KeyCode key = ui::ReadKeyCode();
  if (!TableKey(key) && key == ui::KeyEnter) {
    PickColour(role);
    DrawColourSample();
  }
  return key;
}

}  // namespace

void EditSettingsList() {
  // A list begun again after the "Choose One:" box starts at the top; the
  // row it ended on loses its mark.
  for (int cursor = 1; cursor <= ListRows; ++cursor)
    ui::WriteAt(ScreenRow(cursor), MarkCol, MarkAttr, NoMark);
  int cursor = 1;
  for (;;) {
    ui::WriteAt(ScreenRow(cursor), MarkCol, MarkAttr, RowMark);
    const ui::KeyCode key =
        cursor <= OptionCount ? EditOptionRow(cursor) : EditColourRow(cursor - OptionCount);
    if (key == ui::KeyEsc) return;
    if (key != ui::KeyUp && key != ui::KeyDown) continue;
    ui::WriteAt(ScreenRow(cursor), MarkCol, MarkAttr, NoMark);
    if (key == ui::KeyUp) cursor = cursor == 1 ? ListRows : cursor - 1;
    if (key == ui::KeyDown) cursor = cursor == ListRows ? 1 : cursor + 1;
  }
}

}  // namespace config
