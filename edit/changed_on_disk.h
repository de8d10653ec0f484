// Another program's bytes: before a write, the sector's bytes on the target
// now against the bytes it held when it was read. Where they differ (a
// second editor, a mounted file system, dd, a take-back by --undo) the user
// is asked before anything is written over them. Internal to edit/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sectors/sector_source.h"

namespace edit {

// Why the target may not be written now: its name names another file (it
// was replaced by rename, and a write into the old file would vanish with
// its descriptor), or no name was found to check that by. Empty when the
// name still names the open target.
std::string TargetNameRefusal();

// The target's present first `count` bytes of `sector` (a drive: the whole
// sector, cut to `count`); false when they cannot be read.
bool ReadPresentBytes(int64_t sector, uint32_t count, std::vector<uint8_t>& present);

// Whether the first bytes of `present` are still what the sector held when
// it was read (`asRead`: sectors::SectorAsRead for the sector shown, the
// scan's bytes for a sector of a batch).
bool UnchangedSinceRead(const std::vector<uint8_t>& present,
                        const std::array<uint8_t, sectors::SectorSize>& asRead);

enum class ChangedAnswer {
  Write,        // W: write the change over the other program's bytes
  Discard,      // D: the change is thrown away, the disk's bytes kept
  KeepEditing,  // Esc or anything else: nothing written (a batch stops there)
};

// Whose change is asked about: the edit of the sector shown (go on editing
// after Esc), or one sector of a batch that writes many (Esc stops it).
enum class ChangedWork { Edit, Batch };

// "Sector N changed on disk since it was read": write over it, discard the
// change and keep what the disk holds, or neither (go on editing; stop the
// batch).
ChangedAnswer AskChangedOnDisk(int64_t sector, ChangedWork work = ChangedWork::Edit);

}  // namespace edit
