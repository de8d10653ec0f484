// The journal's record of a write about to happen: the bytes the target
// holds at the sector now, read from the target itself (not taken from the
// screen), beside the bytes about to replace them. Internal to edit/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/write_batch.h"

namespace edit {

// Has the journal record the target's present bytes at `position`
// (`before`, read from the target itself) with SectorBuffer's bytes about
// to replace them, flushed. Returns the cause in words when that failed
// (then nothing may be written), else empty; also empty when DEXLON_JOURNAL
// is off. The run's journal itself, opened as a target, is never written.
std::string JournalTheWrite(int64_t position, const std::vector<uint8_t>& before);

// The write just journalled failed: the journal says so, so --undo does not
// count it as a write to take back.
void JournalTheFailure();

// The same for the first `count` changes of a batch (edit/write_batch.h),
// whose `before` bytes were read from the target: a record each, all of
// them appended with one flush.
std::string JournalTheWrites(const std::vector<SectorChange>& changes, size_t count);

}  // namespace edit
