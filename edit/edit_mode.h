// Edit mode (F3): the bytes of the current sector changed where they stand
// in the dump, as hex digits or as characters, until F4 writes the sector
// back or Esc or F3 throws the changes away. Every change goes straight
// into SectorBuffer; the screen marks the changed bytes.
#pragma once

#include <cstdint>

namespace edit {

struct EditModeState {
  int16_t EditCursor = 1;  // 1-based byte under the cursor, 1 to ValidBytes
  int16_t PrevCursor = 1;  // the byte the cursor was last painted on
  bool HexEntry = true;    // typed keys are hex digits (else characters)
  bool LowNibble = false;  // hex entry: on the byte's second digit
  uint8_t SavedAttr = 0;   // what the cursor's cells showed before it came
  int64_t SectorBase = 0;  // the target offset of the sector's first byte
  bool EditCancelled = false;
  // Set when the re-read after Esc or F3 brought back exactly the bytes the
  // sector held when editing began: only then is the old picture true.
  bool SameBytesReread = false;
  bool InspectorOn = false;  // Shift-F3: the value panel follows the cursor
  bool operator==(const EditModeState&) const = default;
};

extern EditModeState EditMode;

inline int16_t& EditCursor = EditMode.EditCursor;
inline int16_t& PrevCursor = EditMode.PrevCursor;
inline bool& HexEntry = EditMode.HexEntry;
inline bool& LowNibble = EditMode.LowNibble;
inline uint8_t& SavedAttr = EditMode.SavedAttr;
inline int64_t& SectorBase = EditMode.SectorBase;
inline bool& EditCancelled = EditMode.EditCancelled;

// The F3 command: edit mode from start to end. A target opened read-only
// is refused with a message; a sector without bytes (an empty file, one cut
// short since) only clicks.
void EnterEditMode();

void ResetEditMode();

}  // namespace edit
