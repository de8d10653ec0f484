// The target's sectors as stretches of holes and data, as the file system
// lays out a sparse file: long work (a search, a range save, a print, a
// jump to the next sector with data) passes over a hole without reading it.
// A hole is zeros. Block devices, drives and file systems that cannot tell
// are data from end to end, which the caller reads as before.
#pragma once

#include <cstdint>

namespace sectors {

struct SectorStretch {
  bool hole = false;    // every byte of these sectors is in a hole: zeros, read or not
  int64_t sectors = 0;  // how many sectors the stretch holds (0 outside the target)
};

// The stretch that begins at `first` and runs forward, at most to
// LastSector. A data stretch ends where the next sector lies wholly in a
// hole; it may hold written zeros. The short last sector of a file and any
// sector past the file's present end are data (a read says what they hold).
SectorStretch StretchFrom(int64_t first);

// The stretch that ends at `last` and runs backward, at most to sector 0
// (the sectors last - sectors + 1 .. last). lseek has no backward form: the
// file's extents are walked once and kept for the open target, until a
// write (ForgetExtents) or a change of the file's size or time.
SectorStretch StretchBefore(int64_t last);

// The same for the other side of a comparison (sectors/comparison.h).
SectorStretch OtherStretchFrom(int64_t first);
SectorStretch OtherStretchBefore(int64_t last);

// Whether sectors first .. first + count - 1 all lie in a hole: a caller
// writes them as zeros without reading them.
bool RunIsHole(int64_t first, int64_t count);

// A walk forward sector by sector (a range save, a print) that asks the
// file system once a stretch, not once a sector.
struct HoleCursor {
  int64_t holeEnd = 0;  // sectors before it, from the last stretch's start, are hole
  int64_t dataEnd = 0;  // likewise data
};

// Whether `sector` lies in a hole, for a walk that goes forward.
bool SectorInHole(HoleCursor& cursor, int64_t sector);

// When `sector` lies in a hole it becomes the current sector: SectorBuffer
// becomes its zeros, as a read would leave them, without the read, and the
// answer is true. Otherwise nothing changes.
bool TakeHoleSectorAt(int64_t sector, HoleCursor& cursor);

// Whether a sector's first `count` bytes are all `fill`.
bool AllFill(const uint8_t* bytes, int count, uint8_t fill);

// Drops the kept extents: the target was written, or another was opened.
void ForgetExtents();

// The extents walks so far (a test sees the map kept between calls).
int64_t ExtentWalks();

void ResetHoles();

}  // namespace sectors
