// The current sector on the main screen: reading it with a failure shown on
// the status row, and the four moves from sector to sector.
#pragma once

#include "sectors/holes.h"
#include "sectors/sector_source.h"
#include "view/work_reads.h"

namespace view {

// Clears SectorBuffer, reads CurrentSector, shows a failure blinking in the
// mode field ("Seek Error!" for 2 seconds, "Read Error!" for 3), then
// redraws the status row. The caller redraws the dump when it wants it
// shown. Returns what the read did.
sectors::SectorRead ReadCurrentSector();

// The move to `sector` and its read, with its failure shown: every command
// that goes to a sector uses it (only sectors/ assigns CurrentSector).
sectors::SectorRead ReadSectorAt(int64_t sector);

// What a read made earlier without the screen did (sectors::ReadSectorAt),
// shown now as ReadCurrentSector shows it: for a read that must come before
// a message the screen still shows the old sector under.
sectors::SectorRead ShowRead(sectors::SectorRead read);

// For long work that goes forward sector by sector (a print): the move to
// `sector`; in a
// hole of the file is its zeros without a read, the status row following as
// it does a read; any other is read by ReadSectorForWork, without a pause.
WorkRead ReadSectorOrHoleAt(int64_t sector, sectors::HoleCursor& cursor);

// The navigation commands: Home, End, next (PgDn, Down, Right, Tab) and
// previous (PgUp, Up, Left, Shift-Tab). At their end they only click.
void GoFirstSector();
void GoLastSector();
void GoNextSector();
void GoPreviousSector();

}  // namespace view
