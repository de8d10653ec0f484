// A global replacement writes what it changed a batch at a time: every
// match of a sector is replaced in SectorBuffer (the scan goes on over the
// replaced bytes), the sector is gathered once, and the sectors gathered in
// several runs of the scan are written together (edit/write_batch.h), each
// with one write and one journal record: one flush of the journal and one
// of the target for the whole batch.
#pragma once

#include <array>
#include <cstdint>

#include "sectors/sector_source.h"

namespace search {

// Gathers CurrentSector as SectorBuffer holds it now, over `before` (what
// the target held there when it was read); `firstMatch` is the offset of
// its first match, shown again if its write fails.
void GatherReplacedSector(const std::array<uint8_t, sectors::SectorSize>& before,
                          uint16_t firstMatch);

// Whether what was gathered is due to be written: a run buffer's worth of
// sectors (512), or a second since the first of them was gathered, so the
// sectors shown replaced are on the medium soon after.
bool GatheredSectorsDue();

// Writes what was gathered and forgets it. True when everything gathered
// (or nothing) was written; false after a failed write, which was
// reported: `failedSector` is then the sector that failed and MatchOffset
// its first match.
bool WriteGatheredSectors(int64_t& failedSector);

// Forgets what was gathered (tests, the start of a scan).
void ResetGatheredSectors();

}  // namespace search
