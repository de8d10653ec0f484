#include "edit/write_question.h"

#include "config/colour_scheme.h"
#include "edit/write_sector.h"
#include "sectors/bad_sectors.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/number_text.h"

namespace edit {

bool ConfirmSectorWrite(int64_t sector) {
  using namespace config;
  ui::OpenWindow(10, 20, 10, 40, RoleAttr(RoleSectorDialog), 3, "WRITE the Sector",
                 RoleAttr(RoleSectorDialog), true, true);
  // Writing is how a drive remaps a sector it cannot read; the user hears
  // that the sector was unreadable before the question.
  if (sectors::SectorKnownBad(sector))
    ui::WriteAt(11, 22, RoleAttr(RoleWait), "This sector is UNREADABLE on the disk.");
  ui::WriteAt(12, 26, RoleAttr(RoleFilename), "ARE YOU SURE you want to");
  ui::WriteAt(14, 26, RoleAttr(RoleFilename), "make these changes to sector");
  ui::WriteAt(16, 26, RoleAttr(RoleFilename), "number " + view::NumberText64(sector) + "?");
  ui::WriteMarked(18, 26, RoleAttr(RoleFilename),
                  "<" + RoleEscape(RoleSectorDialog) + "Y" + RoleEscape(RoleFilename) + ">es or <" +
                      RoleEscape(RoleSectorDialog) + "N" + RoleEscape(RoleFilename) + ">o:");
  // Once a run: what to do when a write turns out to be wrong.
  if (!WriteState.TakeBackHintShown) {
    ui::WriteAt(19, 22, RoleAttr(RoleSectorDialog), "(Ctrl-U takes a write back later)");
    WriteState.TakeBackHintShown = true;
  }
  ui::SetCursorShape(1);
  ui::SetCursor(18, 41);
  ui::KeyCode answer = ui::ReadKeyCode();
  ui::SetCursorShape(0);
  ui::CloseWindow();
  // Only a typed Y: an extended key is 256 plus its scan code, and some have
  // the low byte of a Y (Shift-F6 is 159h, Alt-2 179h).
  return answer == 'y' || answer == 'Y';
}

}  // namespace edit
