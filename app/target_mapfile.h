// DEXLON_MAPFILE for the target the program starts with: its bad sectors
// are loaded when it opens (with the messages of a map that cannot be
// used), and written back after every command that changed the set, when
// another target is opened and at the end.
#pragma once

namespace app {

// After the first target opened: loads the setting's map; a map that is
// malformed or unreadable is told and left alone (never written over).
void LoadTargetMapfile();

// Writes the set back when it changed; a failure is told once.
void WriteBackTargetMapfile();

// Before another target opens: the last write, then the map stops
// following the set.
void ReleaseTargetMapfile();

void ResetTargetMapfile();

}  // namespace app
