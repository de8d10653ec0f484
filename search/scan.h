// The scan from a start sector towards LastSector, and
// the end of a search: the message when nothing was found and the way back.
#pragma once

#include <cstdint>

namespace search {

// Scans from `start` on. It stops at the first sector that holds a
// match (every match of it shown, each replaced when the search replaces),
// or, in a global replacement, at LastSector; and after the sector being
// searched when a key is pressed (the key stays for whoever reads next).
// An empty target, or a start past LastSector, searches nothing. Afterwards
// CurrentSector is the last sector searched, its bytes in SectorBuffer.
void ScanSectors(int64_t start);

// After a scan that showed no match: "Text NOT found." or "Search
// ABORTED.", then back to SearchOrigin.
void ReportSearchEnd();

// Shift-F8: the last search again from the sector after the current one,
// with every setting as the last dialog left it; a click at LastSector or
// with nothing to search.
void RepeatSearch();

}  // namespace search
