// F4, Shift-F4 and Ctrl-R: going to a sector or a byte offset, and the
// record highlight.
#pragma once

namespace dialogs {

// F4: to a sector by number, limited to the target's sectors.
void SeekSector();

// Shift-F4: to the sector holding a byte offset, that byte painted as a
// one-byte match. An offset beyond the target changes nothing. Either way
// the search pattern and the sector text are emptied afterwards.
void SeekOffset();

// Ctrl-R: records of a typed length in alternating colours, or off again.
void ToggleRecordHighlight();

}  // namespace dialogs
