/*
 * Clamps a sector number into the target before reading and drawing it, and shows the mouse
 * pointer just while waiting for input.
 */
#include "dialogs/sector_moves.h"

#include <algorithm>

#include "sectors/sector_source.h"
#include "ui/mouse.h"
#include "view/current_sector.h"
#include "view/sector_view.h"

namespace dialogs {

void GoToSector(int64_t sector) {
  // On an empty target std::max keeps clamp's upper bound from falling below its lower one.
  view::ReadSectorAt(std::clamp<int64_t>(sector, 0, std::max<int64_t>(sectors::LastSector, 0)));
  view::DrawSector();
}

ui::KeyCode ReadWindowInput() {
  if (!ui::MouseEnabled) return ui::ReadKeyCode();
  ui::WaitRelease = true;
  ui::MouseShow();
  ui::KeyCode key = ui::WaitInput();
  ui::MouseHide();
  return key;
}

}  // namespace dialogs
