// A click on a byte of the dump in read mode: the byte marked as Shift-F4
// marks it (so Shift-F3 inspects it), and its offsets shown for a moment.
#pragma once

namespace dialogs {

// For a click that no zone took, at the pointer the mouse driver reports;
// a click beside the sector's bytes does nothing.
void MarkClickedByte();

}  // namespace dialogs
