// The target against the comparison target, sector by sector, in the order
// of a walk forward or backward: runs of sectors that are equal, that
// differ, or that are unknown (unreadable on either side). Holes that both
// sides have are equal without a read; a hole on one side is its zeros
// without a read; the rest is read in large aligned runs of both. Sectors
// past the shorter side's end differ. The shown side's sectors of the
// bad-sector set are unknown without a read, holes too.
#pragma once

#include <cstdint>
#include <functional>

#include "sectors/fill_scan.h"

namespace sectors {

enum class Verdict { Equal, Different, Unknown };

// One run of sectors with one verdict: first .. first + count - 1 (a walk
// backward reports its runs from the highest down). False ends the walk.
using VerdictRun = std::function<bool(int64_t first, int64_t count, Verdict verdict)>;

struct ComparisonWalk {
  bool stopped = false;  // the progress said stop
  bool ended = false;    // the visitor ended it
  int64_t reached = 0;   // the last sector judged (the start, less one step, when none)
  int64_t read = 0;      // sectors read (a sector of both sides counts once)
};

// From `first` on (inclusive) to the end of the longer side (Forward) or to
// sector 0 (Backward). Runs of one verdict are gathered whole (a map);
// with gatherRuns false every sector that is not equal is told at once (a
// walk to the next difference reads no further than it).
ComparisonWalk WalkComparison(int64_t first, ScanDirection direction, const VerdictRun& visit,
                              const ScanProgress& progress, bool gatherRuns = true);

// What one sector's two sides give: the verdict and how many bytes differ
// (a byte one side lacks counts as differing).
struct SectorComparison {
  Verdict verdict = Verdict::Equal;
  int differingBytes = 0;
  bool operator==(const SectorComparison&) const = default;
};
SectorComparison CompareBytes(const uint8_t* a, int validA, bool okA, const uint8_t* b, int validB,
                              bool okB);

// The last sector of the longer side.
int64_t LongerLastSector();

}  // namespace sectors
