#include "search/scan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/clock.h"
#include "search/fast_match.h"
#include "search/highlight.h"
#include "search/progress_window.h"
#include "search/search_sector.h"
#include "search/search_state.h"
#include "sectors/sector_run.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/current_sector.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace search {
namespace {

// A run of 512 sectors (256 KiB) per read: few enough calls that the reads
// and the key poll cost nothing beside the copying, small enough that a key
// stops the scan at once. The buffer is page-aligned (the kernel copies
// into it far faster) and has a tail page for the filter to read past the
// last sector.
constexpr int32_t RunSectors = 512;
constexpr size_t PageBytes = 4096;
constexpr size_t RunBufferBytes = RunSectors * sectors::SectorSize + PageBytes;
static_assert(PageBytes >= SectorTailBytes);

// The status row counts the sectors about 30 times a second.
constexpr uint32_t StatusIntervalMs = 33;

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using RunBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

// Null when there is no memory for it: the scan then reads sector by sector.
RunBuffer AllocateRunBuffer() {
  RunBuffer buffer(static_cast<uint8_t*>(std::aligned_alloc(PageBytes, RunBufferBytes)));
  if (buffer) std::memset(buffer.get(), 0, RunBufferBytes);
  return buffer;
}

// A sector of the run becomes the current one, as a read of it would make it.
void TakeSector(int32_t sector, const uint8_t* bytes) {
  sectors::CurrentSector = sector;
  std::memcpy(sectors::SectorBuffer.data(), bytes, sectors::SectorSize);
  sectors::ValidBytes = sectors::SectorSize;
  if (sectors::DiskMode) sectors::DiskError = 0;
}

struct ScanOutcome {
  bool anyMatch = false;
  bool writeFailed = false;
};

// One sector, from the run buffer or read by itself. Sets `current` when
// the sector went into SectorBuffer.
SectorResult SearchOneSector(int32_t sector, const uint8_t* runBytes, const MatchFilter& filter,
                             bool& current) {
  if (runBytes) {
    // Only a flag per sector, until the filter finds a match.
    current = SectorHoldsMatch(filter, runBytes, sectors::SectorSize);
    if (!current) return SectorResult::NoMatch;
    TakeSector(sector, runBytes);
    view::DrawStatusLine();
    return SearchSector();
  }
  current = true;
  sectors::CurrentSector = sector;
  sectors::SectorRead read = view::ReadCurrentSectorUntilKey();
  // A key that cut a read error's pause short stops the scan like any other.
  if (ui::KeyWaiting()) SearchAborted = true;
  // An unreadable sector holds nothing of the target's to match.
  if (read.status != sectors::ReadStatus::Ok) return SectorResult::NoMatch;
  return SearchSector();
}

ScanOutcome RunScan() {
  ScanOutcome outcome;
  const int32_t start = sectors::CurrentSector;
  if (start < 0 || start > sectors::LastSector) return outcome;
  const MatchFilter filter = PrepareFilter(SearchPattern, IgnoreCase);
  RunBuffer buffer = AllocateRunBuffer();
  const int32_t runLength = buffer ? RunSectors : 1;
  uint32_t lastStatus = platform::MillisecondsNow();
  for (int32_t first = start;;) {
    // One look at the keyboard per run, the first before the start sector.
    if (ui::KeyWaiting()) SearchAborted = true;
    const int32_t count = static_cast<int32_t>(
        std::min<int64_t>(runLength, int64_t{sectors::LastSector} - first + 1));
    const int32_t whole = buffer ? sectors::ReadSectorRun(buffer.get(), first, count) : 0;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t sector = first + k;
      const uint8_t* runBytes = k < whole ? buffer.get() + k * sectors::SectorSize : nullptr;
      bool current = false;
      SectorResult result = SearchOneSector(sector, runBytes, filter, current);
      if (result == SectorResult::WriteFailed) {
        outcome.writeFailed = true;
        return outcome;
      }
      if (result == SectorResult::Matched) outcome.anyMatch = true;
      const bool stop = (result == SectorResult::Matched && !GlobalReplacement()) ||
                        SearchAborted || sector == sectors::LastSector;
      if (stop) {
        if (!current) TakeSector(sector, runBytes);
        return outcome;
      }
    }
    const uint32_t now = platform::MillisecondsNow();
    if (now - lastStatus >= StatusIntervalMs) {
      sectors::CurrentSector = first + count - 1;
      view::DrawStatusLine();
      lastStatus = now;
    }
    first += count;
  }
}

}  // namespace

void ScanSectors() {
  SearchAborted = false;
  OpenProgressWindow();
  ScanOutcome outcome = RunScan();
  CloseProgressWindow();
  view::DrawStatusLine();
  if (outcome.writeFailed) {
    // Show what the target holds after the failed write, at the match.
    view::ReadCurrentSector();
    ShowMatch();
  } else if (outcome.anyMatch && GlobalReplacement()) {
    view::DrawSector();
  }
}

}  // namespace search
