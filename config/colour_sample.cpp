/*
 * Draws the settings being edited at fixed screen cells, with rows worked out from the option or
 * role number. The colours come from RoleAttr at the moment of drawing, so a changed role shows
 * only once its label and the sample are drawn again; DrawEditedSettings does that for everything
 * except the option labels, which do not change.
 */
#include "config/colour_sample.h"

#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_state.h"
#include "config/customize_texts.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace config {
namespace {

constexpr int LabelCol = 5;
constexpr int ValueCol = 33;
constexpr uint8_t OptionAttr = 0x0F;

uint8_t Role(int role) {
  return RoleAttr(role);
}

}  // namespace

void DrawOptionLabels() {
  for (int option = 1; option <= OptionCount; ++option)
    ui::WriteAt(option + 3, LabelCol, OptionAttr, ConfigLabel(option));
}

void DrawOptionValue(int option) {
  // Options count from 1 but the array from 0: option 4 reads index 3 and lands on row 7.
  ui::WriteAt(option + 3, ValueCol, OptionAttr, EditedOptions[option - 1] ? YesText : NoText);
}

void DrawOptionValues() {
  for (int option = 1; option <= OptionCount; ++option) DrawOptionValue(option);
}

// The attribute is passed in rather than looked up, so that the picker can show a candidate not
// yet stored in RoleColours.
void DrawColourLabel(int role, uint8_t attr) {
  ui::WriteAt(role + 7, LabelCol, attr, ConfigLabel(role + OptionCount));
}

void DrawColourLabels() {
  for (int role = 1; role <= ColourRoleCount; ++role) DrawColourLabel(role, Role(role));
}

void DrawColourSample() {
  // The main screen's frame and status strip.
  ui::DrawBox(3, 42, 11, 36, Role(RoleEvenMain), 2, false);
  ui::WriteAt(3, 55, Role(RoleHeadingOdd), SampleTitle);
  ui::FillArea(4, 43, 1, 35, Role(RoleSectorDialog), ' ');
  ui::WriteAt(4, 44, Role(RoleFilename), SampleFilename);
  ui::WriteAt(4, 56, Role(RoleSectorDialog), SampleSector);
  ui::WriteAt(4, 69, Role(RoleWait), SampleWait);
  // The dump: odd bytes in role 3, even bytes in role 4, hex and characters.
  ui::FillArea(5, 44, 9, 20, Role(RoleHeadingOdd), '0');
  // Ten two-digit bytes fill columns 44 to 63; every second one, from 46 to 62, takes the
  // even-byte colour over the fill.
  for (int col = 46; col <= 62; col += 4) ui::FillAttr(5, col, 9, 2, Role(RoleEvenMain));
  ui::FillArea(5, 67, 9, 10, Role(RoleHeadingOdd), '.');
  for (int col = 68; col <= 76; col += 2) ui::FillAttr(5, col, 9, 1, Role(RoleEvenMain));
  ui::WriteAt(5, 67, Role(RoleChanged), SampleEdited);
  ui::WriteAt(6, 69, Role(RoleFound), SampleFound);
  // A help window over the dump, and the edit cursor.
  ui::DrawBox(9, 54, 3, 10, Role(RoleHelpNormal), 1, true);
  ui::WriteAt(9, 55, Role(RoleHelpNormal), SampleHelpTitle);
  ui::WriteAt(10, 56, Role(RoleHelpBright), SampleBright);
  ui::WriteAt(8, 71, Role(RoleEditCursor), SampleCursor);
}

void DrawEditedSettings() {
  DrawColourLabels();
  DrawOptionValues();
  DrawColourSample();
}

}  // namespace config
