#include "search/scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "config/colour_scheme.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "search/fast_match.h"
#include "search/global_replace.h"
#include "search/highlight.h"
#include "search/progress_window.h"
#include "search/search_sector.h"
#include "search/search_state.h"
#include "sectors/bad_sectors.h"
#include "sectors/holes.h"
#include "sectors/sector_run.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/sector_view.h"
#include "view/status_line.h"
#include "view/work_reads.h"

namespace search {
namespace {

constexpr int32_t RunSectors = sectors::RunSectors;
static_assert(sectors::RunTailBytes >= SectorTailBytes);

// Every 64 MiB the filter is chosen again from the run in hand.
constexpr int64_t RechooseFilterRuns = 256;

// The status row counts the sectors about 30 times a second.
constexpr uint32_t StatusIntervalMs = 33;

struct ScanOutcome {
  bool anyMatch = false;
  bool writeFailed = false;
  int64_t failedSector = 0;  // where the write failed: shown after the scan
  // A global replacement stopped by the user at a sector another program
  // changed: shown after the scan as the target holds it.
  bool stopped = false;
  int64_t stoppedSector = 0;
};

// Where the scan of a run stands after a sector: go on, or stop there.
enum class After { GoOn, Stop, WriteFailed };

After Judge(int64_t sector, SectorResult result, ScanOutcome& outcome) {
  if (result == SectorResult::WriteFailed) {
    outcome.writeFailed = true;
    outcome.failedSector = sector;
    return After::WriteFailed;
  }
  if (result == SectorResult::Matched) outcome.anyMatch = true;
  const bool stop = (result == SectorResult::Matched && !GlobalReplacement()) || SearchAborted ||
                    sector == sectors::LastSector;
  return stop ? After::Stop : After::GoOn;
}

// A sector read by itself: one the run did not bring whole (unreadable, the
// short last sector of a file), or every sector when there is no run buffer.
SectorResult SearchReadSector(int64_t sector) {
  const view::WorkRead read = view::ReadSectorForWorkAt(sector);
  // A drive that is gone ends the scan (its message comes at the end), and
  // so does a key typed while the drive was busy.
  if (read == view::WorkRead::DriveGone || ui::KeyWaiting()) SearchAborted = true;
  // An unreadable sector holds nothing of the target's to match.
  if (read != view::WorkRead::Read) return SectorResult::NoMatch;
  return SearchSector();
}

// The sectors first .. first + count - 1, of which the leading `whole` are
// in the run buffer. Returns whether the scan stops in this run.
After SearchRun(const MatchFilter& filter, const uint8_t* run, int64_t first, int32_t count,
                int32_t whole, ScanOutcome& outcome) {
  for (int32_t k = 0; k < count;) {
    if (k < whole && sectors::SectorKnownBad(first + k)) {
      // No bytes of the target to match: counted, and passed.
      const int64_t sector = first + k++;
      view::CountUnreadable();
      if (ui::KeyWaiting()) SearchAborted = true;
      if (Judge(sector, SectorResult::NoMatch, outcome) == After::Stop) {
        sectors::ReadSectorAt(sector);  // no read: the sector of the set, as it is shown
        return After::Stop;
      }
      continue;
    }
    if (k >= whole) {
      const int64_t sector = first + k++;
      After after = Judge(sector, SearchReadSector(sector), outcome);
      if (after != After::GoOn) return after;
      continue;
    }
    // Only a flag per sector, until the filter finds a match; after a key
    // only the sector being searched is finished.
    const int32_t span =
        SearchAborted ? 1 : static_cast<int32_t>(sectors::ReadableStretch(first + k, whole - k));
    const uint8_t* bytes = run + k * sectors::SectorSize;
    const int32_t hit = FirstSectorHoldingMatch(filter, bytes, span, sectors::SectorSize);
    if (hit == span) {
      k += span;
      const int64_t sector = first + (k - 1);  // in range: first + k may pass the highest sector
      if (Judge(sector, SectorResult::NoMatch, outcome) == After::Stop) {
        sectors::TakeSectorFromRun(sector, run + (k - 1) * sectors::SectorSize);
        return After::Stop;
      }
      continue;
    }
    k += hit;
    const int64_t sector = first + k;
    sectors::TakeSectorFromRun(sector, run + k * sectors::SectorSize);
    ++k;
    view::DrawStatusLine();
    After after = Judge(sector, SearchSector(), outcome);
    if (after != After::GoOn) return after;
  }
  return After::GoOn;
}

bool PatternAllZeros() {
  return std::all_of(SearchPattern.begin(), SearchPattern.end(), [](char c) { return c == 0; });
}

// A hole's sectors from `first`: zeros without a read. Nothing but zeros
// matches there, so a pattern of other bytes passes the whole hole at once;
// one of zeros matches in every sector of it, each taken as a read would
// give it. Returns how the scan goes on.
After SearchHole(int64_t first, int64_t count, ScanOutcome& outcome) {
  static const std::array<uint8_t, sectors::SectorSize> zeros{};
  if (!PatternAllZeros()) {
    const int64_t last = first + count - 1;
    if (Judge(last, SectorResult::NoMatch, outcome) == After::Stop) {
      sectors::TakeSectorFromRun(last, zeros.data());
      return After::Stop;
    }
    return After::GoOn;
  }
  for (int64_t sector = first; sector < first + count; ++sector) {
    sectors::TakeSectorFromRun(sector, zeros.data());
    view::DrawStatusLine();
    After after = Judge(sector, SearchSector(), outcome);
    if (after != After::GoOn) return after;
    if (ui::KeyWaiting()) SearchAborted = true;
  }
  return After::GoOn;
}

// What a global replacement gathered, written; false (the outcome saying
// where) when a write failed or the user stopped the replacement.
bool WriteGathered(ScanOutcome& outcome) {
  int64_t sector = 0;
  switch (WriteGatheredSectors(sector)) {
    case GatheredWrite::Written:
      return true;
    case GatheredWrite::Stopped:
      outcome.stopped = true;
      outcome.stoppedSector = sector;
      return false;
    case GatheredWrite::Failed:
      break;
  }
  outcome.writeFailed = true;
  outcome.failedSector = sector;
  return false;
}

std::string Counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

// What a global replacement did, once its sectors are on the medium; and
// what it did not do because another program had changed a sector.
void ShowReplacementSummary(const ScanOutcome& outcome) {
  std::string text = Counted(Replacements, " replacement in ", " replacements in ") +
                     Counted(ReplacedSectors, " sector", " sectors") +
                     (SearchAborted ? " (stopped by a key)" : "");
  if (LeftAloneSectors == 0 && !outcome.stopped) {
    view::ShowNotice(text, 2);
    return;
  }
  if (LeftAloneSectors > 0)
    text += ". " + Counted(LeftAloneSectors, " sector changed by another program was left alone",
                           " sectors changed by another program were left alone");
  if (outcome.stopped)
    text += ". Stopped at sector " + std::to_string(outcome.stoppedSector) +
            ", which another program changed";
  view::ShowMessage(text + ".", config::RoleAttr(config::RoleSectorDialog),
                    config::RoleAttr(config::RoleFilename), 5, 0);
}

ScanOutcome RunScan(int64_t start) {
  ScanOutcome outcome;
  if (start < 0 || start > sectors::LastSector) return outcome;
  MatchFilter filter = PrepareFilter(SearchPattern, IgnoreCase);
  int64_t runs = 0;
  sectors::RunBuffer buffer = sectors::AllocateRunBuffer();
  const int32_t runLength = buffer ? RunSectors : 1;
  uint32_t lastStatus = platform::MillisecondsNow();
  // Sectors before this one are known to hold data (or may): the file
  // system is asked again only there.
  int64_t dataEnd = start;
  for (int64_t first = start;;) {
    // One look at the keyboard per run, the first before the start sector.
    if (ui::KeyWaiting()) SearchAborted = true;
    if (first >= dataEnd) {
      const sectors::SectorStretch stretch = sectors::StretchFrom(first);
      if (stretch.hole) {
        const After after = SearchHole(first, stretch.sectors, outcome);
        // Zeros replaced in a hole are written as any gathered sectors are.
        if ((after != After::GoOn || GatheredSectorsDue()) && !WriteGathered(outcome))
          return outcome;
        if (after != After::GoOn) return outcome;
        first += stretch.sectors;
        // The counting status row passes the hole at once.
        view::DrawStatusLineAt(first - 1);
        lastStatus = platform::MillisecondsNow();
        platform::PresentIfDue();
        continue;
      }
      dataEnd = first + std::max<int64_t>(stretch.sectors, 1);
    }
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(
        std::min<int64_t>(runLength, sectors::LastSector - first + 1), dataEnd - first));
    const int32_t whole =
        buffer ? static_cast<int32_t>(sectors::ReadSectorRun(buffer.get(), first, count)) : 0;
    // The filter's bytes come from the data: chosen on the first run, and
    // again now and then as the data changes along the target.
    if (whole > 0 && runs++ % RechooseFilterRuns == 0)
      filter = PrepareFilter(SearchPattern, IgnoreCase, buffer.get(),
                             static_cast<size_t>(whole) * sectors::SectorSize);
    const After after = SearchRun(filter, buffer.get(), first, count, whole, outcome);
    // A global replacement writes the sectors it changed in batches, and
    // what it gathered when the scan ends.
    if ((after != After::GoOn || GatheredSectorsDue()) && !WriteGathered(outcome)) return outcome;
    if (after != After::GoOn) return outcome;
    const uint32_t now = platform::MillisecondsNow();
    if (now - lastStatus >= StatusIntervalMs) {
      view::DrawStatusLineAt(first + (count - 1));
      lastStatus = now;
    }
    // The count reaches the screen while the scan goes on.
    platform::PresentIfDue();
    first += count;
  }
}

}  // namespace

void ScanSectors(int64_t start) {
  SearchAborted = false;
  Replacements = ReplacedSectors = LeftAloneSectors = 0;
  ResetGatheredSectors();
  OpenProgressWindow();
  ScanOutcome outcome = RunScan(start);
  CloseProgressWindow();
  view::DrawStatusLineAt(outcome.writeFailed ? outcome.failedSector
                         : outcome.stopped   ? outcome.stoppedSector
                                             : sectors::CurrentSector);
  view::ReportWorkEnd();
  if (outcome.writeFailed) {
    // Show what the target holds after the failed write, at the match.
    view::ReadSectorAt(outcome.failedSector);
    ShowMatch();
  } else if (outcome.anyMatch && GlobalReplacement()) {
    // The sector shown holds the replacement only where it was written: a
    // stop shows the sector another program changed, and a sector left
    // alone is shown as the target holds it.
    if (outcome.stopped)
      view::ReadSectorAt(outcome.stoppedSector);
    else if (LeftAloneSectors > 0)
      view::ReadCurrentSector();
    view::DrawSector();
    ShowReplacementSummary(outcome);
  }
}

}  // namespace search
