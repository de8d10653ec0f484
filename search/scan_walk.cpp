#include "search/scan_walk.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/progress.h"
#include "sectors/holes.h"
#include "sectors/sector_source.h"
#include "view/status_line.h"

namespace search {
namespace {

// Every 64 MiB of runs the filter is chosen again from the run in hand.
constexpr int64_t RechooseFilterRuns = 256;

// The status row counts the sectors about 30 times a second.
constexpr uint32_t StatusIntervalMs = 33;

}  // namespace

ScanWalk::ScanWalk(int64_t start)
    : first_(start), dataEnd_(start), lastStatus_(platform::MillisecondsNow()) {}

bool ScanWalk::Done() const {
  return first_ < 0 || first_ > sectors::LastSector;
}

ScanWalk::Stretch ScanWalk::Next(int64_t room) {
  if (first_ >= dataEnd_) {
    const sectors::SectorStretch stretch = sectors::StretchFrom(first_);
    if (stretch.hole) return {true, first_, stretch.sectors};
    dataEnd_ = first_ + std::max<int64_t>(stretch.sectors, 1);
  }
  const int64_t count =
      std::min(std::min(room, sectors::LastSector - first_ + 1), dataEnd_ - first_);
  return {false, first_, count};
}

void ScanWalk::Passed(int64_t count, bool hole) {
  first_ += count;
  const uint32_t now = platform::MillisecondsNow();
  if (hole || now - lastStatus_ >= StatusIntervalMs) {
    view::DrawStatusLineAt(first_ - 1);
    lastStatus_ = now;
  }
  // The count reaches the screen while the scan goes on.
  platform::PresentIfDue();
}

bool ScanWalk::FilterDue(int64_t whole) {
  return whole > 0 && runs_++ % RechooseFilterRuns == 0;
}

}  // namespace search
