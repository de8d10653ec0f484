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
// its first match, shown again if its write fails; `replacements` how many
// matches of it were replaced.
void GatherReplacedSector(const std::array<uint8_t, sectors::SectorSize>& before,
                          uint16_t firstMatch, int64_t replacements);

// Whether what was gathered is due to be written: a run buffer's worth of
// sectors (512), or a second since the first of them was gathered, so the
// sectors shown replaced are on the medium soon after.
bool GatheredSectorsDue();

enum class GatheredWrite {
  Written,  // everything gathered (or nothing), but sectors left alone
  Stopped,  // the user stopped the replacement at a sector another program changed
  Failed,   // a write failed, and was reported
};

// Writes what was gathered and forgets it. A sector another program changed
// since the scan read it is asked about (edit/write_batch.h); one left
// alone, or not written because of a stop or a failure, is taken out of
// Replacements and ReplacedSectors, and one left alone counted in
// LeftAloneSectors. Stopped or Failed: `sector` is the sector concerned,
// and after a failure MatchOffset its first match.
GatheredWrite WriteGatheredSectors(int64_t& sector);

// Forgets what was gathered (tests, the start of a scan).
void ResetGatheredSectors();

}  // namespace search
