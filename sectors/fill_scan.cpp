#include "sectors/fill_scan.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "sectors/holes.h"
#include "sectors/sector_run.h"
#include "sectors/sector_source.h"

namespace sectors {
namespace {

// 1 MiB a read: few enough calls that they cost nothing beside the copy,
// small enough that a key stops a read-scan of a disk at once.
constexpr int32_t WalkRunSectors = 2048;

// One walk: where it goes, what it looks for, what it found so far.
struct Walk {
  bool forward = true;
  uint8_t fill = 0;
  const ScanProgress* progress = nullptr;
  FillScanResult result;
  RunBuffer buffer;
  int64_t runLength = WalkRunSectors;
};

void Finish(Walk& walk, FillScanResult::Outcome outcome, int64_t sector) {
  walk.result.outcome = outcome;
  walk.result.sector = sector;
}

// Asks the caller whether to go on, the walk having reached `reached`.
bool GoOn(Walk& walk, int64_t reached) {
  if ((*walk.progress)(reached)) return true;
  Finish(walk, FillScanResult::Outcome::Stopped, reached);
  return false;
}

// Tests each sector of the data stretch of `count` sectors from `at` on
// (backward: down from `at`); true when the walk ends in it (a find, or a
// stop).
bool ScanData(Walk& walk, int64_t at, int64_t count) {
  if (!walk.buffer) {
    walk.buffer = AllocateRunBuffer(WalkRunSectors);
    if (!walk.buffer) walk.runLength = 1;  // no memory for runs: sector by sector
  }
  uint8_t lone[SectorSize];
  for (int64_t done = 0; done < count;) {
    const int64_t n = std::min(walk.runLength, count - done);
    const int64_t first = walk.forward ? at + done : at - done - n + 1;
    const int64_t whole =
        walk.buffer ? ReadSectorRun(walk.buffer.get(), first, static_cast<int32_t>(n)) : 0;
    for (int64_t i = 0; i < n; ++i) {
      const int64_t k = walk.forward ? i : n - 1 - i;
      const uint8_t* bytes = k < whole ? walk.buffer.get() + k * SectorSize : lone;
      // A sector the run did not bring whole (the short last sector of a
      // file, or one that fails) is read by itself.
      const int valid = k < whole ? SectorSize : ReadLoneSector(first + k, lone);
      if (valid <= 0) {
        ++walk.result.unreadable;
        continue;
      }
      ++walk.result.read;
      if (!AllFill(bytes, valid, walk.fill)) {
        Finish(walk, FillScanResult::Outcome::Found, first + k);
        return true;
      }
      ++walk.result.skipped;
    }
    done += n;
    if (done < count && !GoOn(walk, walk.forward ? at + done - 1 : at - done + 1)) return true;
  }
  return false;
}

}  // namespace

FillScanResult FindSectorNotAllFill(int64_t from, ScanDirection direction, uint8_t fill,
                                    const ScanProgress& progress) {
  Walk walk;
  walk.forward = direction == ScanDirection::Forward;
  walk.fill = fill;
  walk.progress = &progress;
  walk.result.sector = from;
  const int64_t step = walk.forward ? 1 : -1;
  for (int64_t at = from + step; walk.forward ? at <= int64_t{LastSector} : at >= 0;) {
    if (at < 0) at = 0;  // a walk forward from before the first sector
    const SectorStretch stretch = walk.forward ? StretchFrom(at) : StretchBefore(at);
    if (stretch.sectors <= 0) break;
    if (stretch.hole) {
      // A hole is zeros: any sector of it is what a fill other than 00 looks for.
      if (fill != 0) {
        Finish(walk, FillScanResult::Outcome::Found, at);
        return walk.result;
      }
      walk.result.skipped += stretch.sectors;
    } else if (ScanData(walk, at, stretch.sectors)) {
      return walk.result;
    }
    at += step * stretch.sectors;
    if (!GoOn(walk, at - step)) return walk.result;
  }
  Finish(walk, FillScanResult::Outcome::NoneFound,
         walk.forward ? std::max<int64_t>(LastSector, 0) : 0);
  return walk.result;
}

}  // namespace sectors
