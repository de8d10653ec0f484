// Another program's bytes: before a write, the sector's bytes on the target
// now against the bytes it held when it was read. Where they differ (a
// second editor, a mounted file system, dd, a take-back by --undo) the user
// is asked before anything is written over them. Internal to edit/.
#pragma once

#include <cstdint>
#include <vector>

namespace edit {

// The target's present bytes at `position` (a drive: the whole sector
// CurrentSector, cut to `count`); false when they cannot be read.
bool ReadPresentBytes(int64_t position, uint32_t count, std::vector<uint8_t>& present);

// Whether the first bytes of `present` are still what the sector held when
// it was read (sectors::SectorAsRead).
bool UnchangedSinceRead(const std::vector<uint8_t>& present);

enum class ChangedAnswer {
  Write,        // W: write the edit over the other program's bytes
  Discard,      // D: the edit is thrown away, the sector read again
  KeepEditing,  // Esc or anything else: nothing written, the edit kept
};

// "Sector N changed on disk since it was read": write, discard and show
// what the disk holds, or go on editing.
ChangedAnswer AskChangedOnDisk(int64_t sector);

}  // namespace edit
