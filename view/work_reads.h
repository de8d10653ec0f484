// Reads for long work (a search, a range save, a whole-target print): an
// unreadable sector never pauses the work. It is skipped (its zeros stand
// in the buffer), counted on the work's progress window as "Unreadable: n"
// and reported when the work ends ("n sectors unreadable"). A drive that is
// gone stops the work with one message.
#pragma once

#include <cstdint>

namespace view {

enum class WorkRead { Read, Unreadable, DriveGone };

// A piece of work begins: its count starts at 0 and is shown at row, col
// (on its progress window) in attr from the first unreadable sector on.
void StartWorkCount(int row, int col, uint8_t attr);

// One more unreadable sector, shown at once.
void CountUnreadable();
int64_t UnreadableCounted();

// Reads CurrentSector for the work, without a pause; the status row follows.
// A sector of the bad-sector set is not read again. Any failure but a
// vanished drive counts as unreadable.
WorkRead ReadSectorForWork();
WorkRead ReadSectorForWorkAt(int64_t sector);  // after the move to `sector`

// The work has ended: "Drive not ready" when the drive went away, else
// "n sectors unreadable" when any were; nothing otherwise.
void ReportWorkEnd();

void ResetWorkReads();

}  // namespace view
