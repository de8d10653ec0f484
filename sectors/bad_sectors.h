// The bad-sector set: every sector found unreadable, as ranges of 64-bit
// sector numbers, shared by every command for the life of the target. A
// sector in it is not read again unless the user asks for it; long work
// skips it without a pause.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace sectors {

// One target's set. The set in force is the shown target's; a comparison
// keeps the other side's aside (sectors/comparison.h).
struct BadSectorSet {
  std::map<int64_t, int64_t> ranges;  // first -> last, apart and not touching
  int64_t count = 0;
  bool changed = false;
  bool operator==(const BadSectorSet&) const = default;
};

struct BadSectorRange {
  int64_t first = 0;
  int64_t last = 0;  // inclusive
  bool operator==(const BadSectorRange&) const = default;
};

// Adds sectors first .. last (merged with ranges they touch); a range with
// last < first adds nothing.
void MarkSectorsBad(int64_t first, int64_t last);

// Takes sectors out of the set (they read after all, or a map says they
// are good).
void MarkSectorGood(int64_t sector);
void MarkSectorsGood(int64_t first, int64_t last);

bool SectorKnownBad(int64_t sector);
// Whether `sector` is in `set` (a set kept aside, or the one in force).
bool SetHolds(const BadSectorSet& set, int64_t sector);

// The first sector of the set at or after `sector`; -1 when there is none.
int64_t NextBadSector(int64_t sector);

// How many of the `count` sectors from `first` on come before the first
// one in the set: the stretch a run may read.
int64_t ReadableStretch(int64_t first, int64_t count);

// How many of the `count` sectors from `first` on (backward: `first` and
// the ones before it) are as `first` is: all in the set (inSet) or all out
// of it.
int64_t StretchOfSet(int64_t first, int64_t count, bool backward, bool& inSet);

int64_t BadSectorCount();
std::vector<BadSectorRange> BadSectorRanges();

// Empties the set (a new target, the window's clear).
void ClearBadSectors();

// Whether the set changed since it was last loaded or saved as a map.
bool BadSectorsChanged();
void MarkBadSectorsSaved();

// The set in force and `aside` trade places (Ctrl-W shows the other side
// of a comparison, whose bad sectors are its own).
void SwapBadSectors(BadSectorSet& aside);

void ResetBadSectors();

}  // namespace sectors
