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

// For long work that goes forward sector by sector (a print): a sector in a
// hole of the file is its zeros without a read, the status row following as
// it does a read; any other is read by ReadSectorForWork, without a pause.
WorkRead ReadCurrentSectorOrHole(sectors::HoleCursor& cursor);

// The navigation commands: Home, End, next (PgDn, Down, Right, Tab) and
// previous (PgUp, Up, Left, Shift-Tab). At their end they only click.
void GoFirstSector();
void GoLastSector();
void GoNextSector();
void GoPreviousSector();

}  // namespace view
