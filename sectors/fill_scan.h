// The next (or previous) sector that is not all one fill byte: with fill 00,
// the next sector with data. Holes are passed over without a read (they
// are zeros: never a find for 00, always one for any other byte), data is
// read in large runs and each sector tested, so written zeros are empty
// too. Targets that cannot tell their holes (block devices, drives) are
// read from end to end.
#pragma once

#include <cstdint>
#include <functional>

namespace sectors {

enum class ScanDirection { Forward, Backward };

struct FillScanResult {
  enum class Outcome { Found, NoneFound, Stopped };
  Outcome outcome = Outcome::NoneFound;
  // Found: the sector. Stopped: the last sector looked at. NoneFound: the
  // last sector (or 0) of the way.
  int64_t sector = 0;
  int64_t skipped = 0;     // sectors passed over (all fill) before the sector
  int64_t unreadable = 0;  // sectors that could not be read, passed over as unknown
  int64_t read = 0;        // sectors read to test them (holes are not read)
};

// Called between runs with the sector the scan has reached; false stops it.
using ScanProgress = std::function<bool(int64_t reached)>;

// From the sector after `from` (Forward) or before it (Backward) to the end
// of the target in that direction.
FillScanResult FindSectorNotAllFill(int64_t from, ScanDirection direction, uint8_t fill,
                                    const ScanProgress& progress);

}  // namespace sectors
