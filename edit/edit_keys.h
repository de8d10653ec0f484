// What one key does in edit mode: typed input into the byte under the
// cursor, and the cursor's moves. Internal to edit/.
#pragma once

#include "ui/screen.h"

namespace edit {

// A key below 256 offered as typed input: a hex digit in hex entry, a
// character from 32 to 254 in character entry. Changes the byte, marks its
// cells in the changed colour and advances the cursor (wrapping to byte 1
// past ValidBytes). Returns whether the key was taken.
bool TypeKey(ui::KeyCode key);

// Home, End, Up, Down, Left and Right; false for any other key.
bool MoveCursor(ui::KeyCode key);

// A click on a byte of the sector: the cursor goes there, typing hex digits
// after a click on its hex pair and characters after one on its character.
// False for a click beside the sector's bytes, or on rows `coveredTop` to
// `coveredBottom` (a panel over the dump; 0 for none).
bool MoveCursorToPointer(int coveredTop, int coveredBottom);

}  // namespace edit
