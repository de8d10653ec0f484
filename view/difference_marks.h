// While a comparison target is open: the bytes of the shown sector that
// differ from the same sector of the other side, painted in the colour of
// changed bytes (hex and character cells), and the cell of the status row
// that says whether the sector is the same on both sides or how many bytes
// differ.
#pragma once

#include <bitset>
#include <cstdint>

#include "sectors/diff_scan.h"
#include "sectors/sector_source.h"

namespace view {

// What the marks on the screen stand for: the sector last compared, its
// verdict, and the cells painted as differing (given back their colours
// when they differ no more).
struct DifferenceMarksState {
  std::bitset<sectors::SectorSize> painted;
  bool compared = false;  // `sector` was compared
  int64_t sector = 0;
  sectors::SectorComparison result;
  bool otherHasIt = true;
  bool operator==(const DifferenceMarksState&) const = default;
};

extern DifferenceMarksState DifferenceMarks;

// Reads the other side's sector, compares it with SectorBuffer and paints
// the differing bytes (the cells painted before are given back their
// colours). A shown sector that could not be read (sectors::Unreadable) is
// unknown, whatever its buffer holds. Nothing when no comparison is open.
// DrawSector calls it.
void PaintDifferences();

// The name field's end, while a comparison is open: the shown target's
// name cut short and the cell of the comparison ("same", "7 differ",
// "unknown", "no other"), for the sector PaintDifferences last compared.
void DrawComparisonCell();
// The same while the status row shows `sector` (long work passing through):
// the cell stays blank unless that is the sector compared.
void DrawComparisonCellAt(int64_t sector);

// The marks are taken away (the comparison was closed).
void ClearDifferences();

// The bytes that differ in the sector last compared; -1 when unknown.
int DifferingBytes();

void ResetDifferenceMarks();

}  // namespace view
