// What edit mode paints besides the typed bytes: the cursor over a byte's
// three cells, and the status under the dump with the cursor's offsets in
// the target and in the sector. Internal to edit/.
#pragma once

namespace edit {

// Moves the cursor mark from PrevCursor to EditCursor: the old cells get
// back SavedAttr, the new ones' attribute is saved and they take the
// cursor's colour; the hardware cursor goes to the cell being typed.
void ShowEditCursor();

// Row 24 right of the dump's last bytes: " Abs.:" and "Sector:" with room
// for the widest offset of the sector.
void DrawEditStatus();

// The two offsets of the byte under the cursor.
void ShowEditStatusValues();

// Blanks the status again.
void EraseEditStatus();

}  // namespace edit
