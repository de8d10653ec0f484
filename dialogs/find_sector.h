// Moves over empty space: Ctrl-PgDn and Ctrl-PgUp go to the next and the
// previous sector with data (not all zeros), Shift-F6 ("Find a sector")
// to the next or previous sector that is not all one fill byte typed in
// hex. Holes of a sparse file are passed over without a read; a target that
// cannot tell its holes is read in large runs, its progress shown, and any
// key stops it.
#pragma once

namespace dialogs {

void GoNextDataSector();
void GoPreviousDataSector();
void FindSectorDialog();

}  // namespace dialogs
