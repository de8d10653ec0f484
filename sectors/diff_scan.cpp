#include "sectors/diff_scan.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "sectors/bad_sectors.h"
#include "sectors/comparison.h"
#include "sectors/holes.h"
#include "sectors/sector_run.h"
#include "sectors/sector_source.h"

namespace sectors {
namespace {

// 1 MiB of each side a read.
constexpr int32_t WalkRunSectors = 2048;

// One side's part of a run: where it stands, and its bytes once read.
struct SideRun {
  bool absent = false;  // past this side's end: it has no such sectors
  bool hole = false;    // zeros, not read
  uint8_t* bytes = nullptr;
  int64_t whole = 0;  // leading sectors that arrived whole
};

// A side's sector that the run did not bring whole, read by itself.
bool ReadAlone(bool shown, int64_t sector, uint8_t* buffer, int& valid) {
  if (!shown) return ReadOtherSector(sector, buffer, valid);
  std::memset(buffer, 0, SectorSize);
  valid = ReadLoneSector(sector, buffer);
  if (valid < 0) {
    valid = 0;
    return false;
  }
  return true;
}

struct Walk {
  bool forward = true;
  const VerdictRun* visit = nullptr;
  const ScanProgress* progress = nullptr;
  bool gatherRuns = true;
  ComparisonWalk result;
  RunBuffer shownRun, otherRun;
  // The run being gathered for the visitor.
  bool pending = false;
  int64_t pendingFirst = 0, pendingCount = 0;
  Verdict pendingVerdict = Verdict::Equal;
};

// Hands the gathered run to the visitor; false when it ended the walk.
bool Flush(Walk& walk) {
  if (!walk.pending) return true;
  walk.pending = false;
  if ((*walk.visit)(walk.pendingFirst, walk.pendingCount, walk.pendingVerdict)) return true;
  walk.result.ended = true;
  return false;
}

// Adds `count` sectors from `at` (in the walk's direction) with one verdict.
bool Judge(Walk& walk, int64_t at, int64_t count, Verdict verdict) {
  const int64_t low = walk.forward ? at : at - count + 1;
  walk.result.reached = walk.forward ? at + count - 1 : low;
  if (walk.pending && walk.pendingVerdict == verdict) {
    walk.pendingCount += count;
    if (!walk.forward) walk.pendingFirst = low;
    return true;
  }
  if (!Flush(walk)) return false;
  walk.pending = true;
  walk.pendingFirst = low;
  walk.pendingCount = count;
  walk.pendingVerdict = verdict;
  // A walk that looks for the next difference hears of it at once.
  return walk.gatherRuns || verdict == Verdict::Equal || Flush(walk);
}

SideRun ReadSide(Walk& walk, bool shown, const SectorStretch& stretch, int64_t first,
                 int64_t count) {
  SideRun side;
  if (stretch.sectors <= 0) {
    side.absent = true;
    return side;
  }
  if (stretch.hole) {
    side.hole = true;
    return side;
  }
  RunBuffer& buffer = shown ? walk.shownRun : walk.otherRun;
  if (!buffer) buffer = AllocateRunBuffer(WalkRunSectors);
  side.bytes = buffer.get();
  if (side.bytes)
    side.whole = shown ? ReadSectorRun(side.bytes, first, static_cast<int32_t>(count))
                       : ReadOtherRun(side.bytes, first, count);
  return side;
}

// One sector of a side: its bytes, how many belong to it, whether they came.
struct SideSector {
  const uint8_t* bytes = nullptr;
  int valid = 0;
  bool ok = true;
};

SideSector SectorOf(const SideRun& run, bool shown, int64_t first, int64_t k, uint8_t* lone) {
  static const std::array<uint8_t, SectorSize> zeros{};
  if (run.absent) return {zeros.data(), 0, true};
  if (run.hole) return {zeros.data(), SectorSize, true};
  // A run settles its side's unreadable sectors too: their zeros are no
  // bytes of that side.
  if (run.bytes && k < run.whole) {
    const bool bad = shown ? SectorKnownBad(first + k) : OtherSectorKnownBad(first + k);
    return {run.bytes + k * SectorSize, SectorSize, !bad};
  }
  SideSector sector;
  sector.bytes = lone;
  sector.ok = ReadAlone(shown, first + k, lone, sector.valid);
  return sector;
}

// The sectors of a stretch that at least one side must read.
bool CompareStretch(Walk& walk, int64_t at, int64_t count, const SectorStretch& shownStretch,
                    const SectorStretch& otherStretch) {
  uint8_t loneShown[SectorSize], loneOther[SectorSize];
  for (int64_t done = 0; done < count;) {
    const int64_t n = std::min<int64_t>(WalkRunSectors, count - done);
    const int64_t first = walk.forward ? at + done : at - done - n + 1;
    const SideRun shown = ReadSide(walk, true, shownStretch, first, n);
    const SideRun other = ReadSide(walk, false, otherStretch, first, n);
    walk.result.read += n;
    for (int64_t i = 0; i < n; ++i) {
      const int64_t k = walk.forward ? i : n - 1 - i;
      const SideSector a = SectorOf(shown, true, first, k, loneShown);
      const SideSector b = SectorOf(other, false, first, k, loneOther);
      const Verdict verdict = CompareBytes(a.bytes, a.valid, a.ok, b.bytes, b.valid, b.ok).verdict;
      if (!Judge(walk, first + k, 1, verdict)) return false;
    }
    done += n;
    if (done < count && !(*walk.progress)(walk.result.reached)) {
      walk.result.stopped = true;
      return false;
    }
  }
  return true;
}

}  // namespace

int64_t LongerLastSector() {
  return std::max<int64_t>(LastSector, OtherLastSector());
}

SectorComparison CompareBytes(const uint8_t* a, int validA, bool okA, const uint8_t* b, int validB,
                              bool okB) {
  SectorComparison result;
  if (!okA || !okB) {
    result.verdict = Verdict::Unknown;
    return result;
  }
  const int common = std::min(validA, validB);
  for (int i = 0; i < common; ++i) result.differingBytes += a[i] != b[i] ? 1 : 0;
  result.differingBytes += std::max(validA, validB) - common;
  if (result.differingBytes > 0) result.verdict = Verdict::Different;
  return result;
}

ComparisonWalk WalkComparison(int64_t first, ScanDirection direction, const VerdictRun& visit,
                              const ScanProgress& progress, bool gatherRuns) {
  Walk walk;
  walk.gatherRuns = gatherRuns;
  walk.forward = direction == ScanDirection::Forward;
  walk.visit = &visit;
  walk.progress = &progress;
  const int64_t step = walk.forward ? 1 : -1;
  const int64_t end = LongerLastSector();
  const int64_t shorter = std::min<int64_t>(LastSector, OtherLastSector());
  walk.result.reached = first - step;
  for (int64_t at = first; walk.forward ? at <= end : at >= 0;) {
    const SectorStretch a = walk.forward ? StretchFrom(at) : StretchBefore(at);
    const SectorStretch b = walk.forward ? OtherStretchFrom(at) : OtherStretchBefore(at);
    // A side past its end has no stretch: the run goes as far as the other's.
    int64_t n =
        std::min(a.sectors > 0 ? a.sectors : b.sectors, b.sectors > 0 ? b.sectors : a.sectors);
    // Backward from past the shorter end, the run of one side alone ends
    // where both sides begin.
    if (!walk.forward && (a.sectors <= 0 || b.sectors <= 0)) n = std::min(n, at - shorter);
    if (n <= 0) break;
    // A sector of the shown side's bad-sector set is unknown wherever it
    // lies, a hole too (a rescued image whose map calls it bad), and is not
    // read.
    bool inSet = false;
    if (a.sectors > 0 && b.sectors > 0) n = StretchOfSet(at, n, !walk.forward, inSet);
    if (inSet) {
      if (!Judge(walk, at, n, Verdict::Unknown)) return walk.result;
    } else if (a.sectors > 0 && b.sectors > 0 && a.hole && b.hole) {
      if (!Judge(walk, at, n, Verdict::Equal)) return walk.result;
    } else if (a.sectors <= 0 || b.sectors <= 0) {
      // One side ended: every sector the other has beyond it differs.
      if (!Judge(walk, at, n, Verdict::Different)) return walk.result;
    } else if (!CompareStretch(walk, at, n, a, b)) {
      if (!walk.result.stopped) return walk.result;
      Flush(walk);
      return walk.result;
    }
    at += step * n;
    if (!(*walk.progress)(walk.result.reached)) {
      walk.result.stopped = true;
      Flush(walk);
      return walk.result;
    }
  }
  Flush(walk);
  return walk.result;
}

}  // namespace sectors
