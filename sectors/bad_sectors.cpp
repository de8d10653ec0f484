/*
 * Keeps the bad sectors as ranges in an ordered map, from each range's first sector to its last.
 * Marking bad joins ranges that overlap or touch, and marking good trims or splits them, so a
 * lookup needs only the range at or before a sector and the one after it. The count and the
 * changed mark are kept in step, the latter telling callers that the set is not saved yet.
 */
#include "sectors/bad_sectors.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace sectors {
namespace {

BadSectorSet Bad;

}  // namespace

void MarkSectorsBad(int64_t first, int64_t last) {
  if (last < first || first < 0) return;
  auto it = Bad.ranges.upper_bound(first);
  // A range before `first` that reaches it (or ends just before) joins in.
  if (it != Bad.ranges.begin()) {
    auto before = std::prev(it);
    if (before->second >= first - 1) {
      // Nothing new to add: the changed mark stays as it was.
      if (before->second >= last) return;
      first = before->first;
      it = before;
    }
  }
  // Every range from `first` that starts within last + 1 is swallowed.
  while (it != Bad.ranges.end() && it->first <= last + 1) {
    // With 5-7 and 12-14 in the set, marking 8-11 takes out both (count 6 to 0) and then puts in
    // 5-14 (count 10).
    last = std::max(last, it->second);
    Bad.count -= it->second - it->first + 1;
    it = Bad.ranges.erase(it);
  }
  Bad.ranges[first] = last;
  Bad.count += last - first + 1;
  Bad.changed = true;
}

void MarkSectorGood(int64_t sector) {
  MarkSectorsGood(sector, sector);
}

void MarkSectorsGood(int64_t first, int64_t last) {
  if (last < first) return;
  auto it = Bad.ranges.upper_bound(first);
  if (it != Bad.ranges.begin() && std::prev(it)->second >= first) it = std::prev(it);
  while (it != Bad.ranges.end() && it->first <= last) {
    // Taking 13-15 out of 10-20 removes all 11 sectors, then puts back 10-12 and 16-20, leaving 8.
    const int64_t from = it->first, to = it->second;
    it = Bad.ranges.erase(it);
    Bad.count -= to - from + 1;
    Bad.changed = true;
    // What lies outside first .. last stays in the set.
    if (from < first) {
      Bad.ranges[from] = first - 1;
      Bad.count += first - from;
    }
    if (to > last) {
      Bad.ranges[last + 1] = to;
      Bad.count += to - last;
      break;
    }
  }
}

bool SectorKnownBad(int64_t sector) {
  return SetHolds(Bad, sector);
}

bool SetHolds(const BadSectorSet& set, int64_t sector) {
  auto it = set.ranges.upper_bound(sector);
  if (it == set.ranges.begin()) return false;
  return std::prev(it)->second >= sector;
}

int64_t NextBadSector(int64_t sector) {
  if (SectorKnownBad(sector)) return sector;
  auto it = Bad.ranges.upper_bound(sector);
  return it == Bad.ranges.end() ? -1 : it->first;
}

int64_t ReadableStretch(int64_t first, int64_t count) {
  const int64_t bad = NextBadSector(first);
  if (bad < 0) return count;
  // Zero when first itself is bad.
  return std::min(count, bad - first);
}

// The stretch includes first itself. With only 10-14 in the set, first 12 gives 3 either way, and
// 17 backward gives 3 (17, 16, 15); with no range that way, count alone limits it.
int64_t StretchOfSet(int64_t first, int64_t count, bool backward, bool& inSet) {
  const auto after = Bad.ranges.upper_bound(first);  // the first range that starts after it
  const auto holding = after == Bad.ranges.begin() ? Bad.ranges.end() : std::prev(after);
  inSet = holding != Bad.ranges.end() && holding->second >= first;
  int64_t n = count;
  if (inSet)
    n = backward ? first - holding->first + 1 : holding->second - first + 1;
  else if (backward && holding != Bad.ranges.end())
    n = first - holding->second;
  else if (!backward && after != Bad.ranges.end())
    n = after->first - first;
  return std::min(n, count);
}

int64_t BadSectorCount() {
  return Bad.count;
}

std::vector<BadSectorRange> BadSectorRanges() {
  std::vector<BadSectorRange> list;
  list.reserve(Bad.ranges.size());
  for (const auto& [first, last] : Bad.ranges) list.push_back({first, last});
  return list;
}

void ClearBadSectors() {
  if (!Bad.ranges.empty()) Bad.changed = true;
  Bad.ranges.clear();
  Bad.count = 0;
}

bool BadSectorsChanged() {
  return Bad.changed;
}

void MarkBadSectorsSaved() {
  Bad.changed = false;
}

void SwapBadSectors(BadSectorSet& aside) {
  // The count and the changed mark go along, so each set keeps its own.
  std::swap(Bad, aside);
}

void ResetBadSectors() {
  Bad = {};
}

}  // namespace sectors
