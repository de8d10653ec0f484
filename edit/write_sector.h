// Writing the current sector back to its target: the one operation that
// changes a target. Edit mode calls it on F4, the text replacement after each
// accepted replacement. It asks first when ConfirmWrites is on (read at every
// call, so a caller may turn it off around a run of writes), reports every
// failure itself, and tells its caller what happened.
#pragma once

namespace edit {

enum class WriteOutcome {
  Written,   // on the medium: written and flushed
  Declined,  // the user answered anything but Y; nothing was written
  Failed,    // nothing (or not all of it) reached the target; the user was told why
};

struct WriteSectorState {
  // Set by every write that reached the medium; edit mode clears it when it
  // starts and ends when it is set. A failed write leaves it as it was.
  bool SectorWritten = false;
};

extern WriteSectorState WriteState;

inline bool& SectorWritten = WriteState.SectorWritten;

// Puts SectorBuffer's bytes that belong to the target (ValidBytes of a file,
// all 512 of a drive) back at CurrentSector, after the "WRITE the Sector"
// question when ConfirmWrites is on. A file is never made longer: when the
// sector no longer lies inside the file's present size nothing is written.
WriteOutcome WriteSector();

// Started with /R: says that the target was opened read-only and returns
// true; otherwise shows nothing and returns false. For every command that
// would write, before it starts.
bool RefuseReadOnlyTarget();

void ResetWriteSector();

}  // namespace edit
