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

// What a sector's bytes on the target were found to be before a write.
enum class PresentBytes {
  Unchanged,    // as expected: nobody else wrote there
  WriteOver,    // changed by another program; the user chose W
  Discard,      // changed; the user chose D
  KeepEditing,  // changed; the user chose neither: nothing is written
  Unreadable,   // they could not be read
};

// Reads the first `count` bytes of `sector` on the target into `present`
// (a sector of the bad-sector set: zeros) and compares them with
// `expected` (what the sector held when it was read); where they differ,
// "Changed on Disk" asks. After a W they are read again, as the other
// program may have written again while the question was up: what is
// written over is always what the disk held after the last answer, and
// `present` holds it.
PresentBytes CheckPresentBytes(int64_t sector, uint32_t count,
                               const std::array<uint8_t, sectors::SectorSize>& expected,
                               std::vector<uint8_t>& present, ChangedWork work);

}  // namespace edit
