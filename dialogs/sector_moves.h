// What the layout windows share: a move to a sector, as F4 makes it, and
// one key or click.
#pragma once

#include <cstdint>

#include "ui/screen.h"

namespace dialogs {

// To `sector` (a sector of the target; one past it goes to the last):
// CurrentSector, the read and the dump, as F4 does.
void GoToSector(int64_t sector);

// One key, or a click on the window's hot zones (set by the caller).
ui::KeyCode ReadWindowInput();

}  // namespace dialogs
