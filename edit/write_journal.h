// The journal's record of a write about to happen: the bytes the target
// holds at the sector now, read from the target itself (not taken from the
// screen), beside the bytes about to replace them. Internal to edit/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/write_batch.h"

namespace edit {

// Reads the target's present bytes at `position` and has the journal record
// them with SectorBuffer's first `count` bytes, flushed. Returns the cause
// in words when that failed (then nothing may be written), else empty; also
// empty, reading nothing, when DEXLON_JOURNAL is off. The run's journal
// itself, opened as a target, is never written.
std::string JournalTheWrite(int64_t position, uint32_t count);

// The same for the first `count` changes of a batch (edit/write_batch.h),
// whose `before` bytes were read from the target: a record each, all of
// them appended with one flush.
std::string JournalTheWrites(const std::vector<SectorChange>& changes, size_t count);

}  // namespace edit
