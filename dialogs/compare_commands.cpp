/*
 * Moves the view between the sectors in which the two sides of an open comparison differ, and
 * swaps the sides. Both directions share one function, which walks the comparison from the sector
 * beside the shown one, adds up the runs it passes and ends at the first different one. How the
 * walk ended decides the rest: the sector found or the place of the stop is read and drawn, or the
 * view stays and a message tells why.
 */
#include "dialogs/compare_commands.h"

#include <algorithm>
#include <string>

#include "dialogs/walk_progress.h"
#include "sectors/comparison.h"
#include "sectors/diff_scan.h"
#include "sectors/sector_source.h"
#include "view/current_sector.h"
#include "view/difference_marks.h"
#include "view/feedback.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace dialogs {
namespace {

using sectors::ScanDirection;
using sectors::Verdict;

void ShowSector(int64_t sector) {
  view::ReadSectorAt(sector);
  view::DrawSector();
}

// The sector found, as the marks have just compared it. One the walk found
// different may still be unreadable here: past the other side's end it
// differs unread.
std::string DifferenceText() {
  const int bytes = view::DifferingBytes();
  if (bytes < 0) return "Differs (unreadable here)";
  return "Differs in " + std::to_string(bytes) + " bytes";
}

std::string UnknownText(int64_t unknown) {
  return unknown > 0 ? ", " + SectorCountText(unknown) + " unknown (unreadable)" : "";
}

void GoToDifference(ScanDirection direction) {
  if (!sectors::Comparison.Open) {
    view::Click();
    return;
  }
  const bool forward = direction == ScanDirection::Forward;
  const int64_t origin = sectors::CurrentSector;
  // Nothing lies beyond the last sector of the longer side, or before sector 0, so no walk is
  // started.
  if (forward ? origin >= sectors::LongerLastSector() : origin <= 0) {
    view::Click();
    return;
  }
  int64_t equal = 0, unknown = 0, found = -1;
  WalkProgress progress = StartWalkProgress("a difference", origin);
  const sectors::ComparisonWalk walk = sectors::WalkComparison(
      forward ? origin + 1 : origin - 1, direction,
      [&](int64_t first, int64_t count, Verdict verdict) {
        if (verdict == Verdict::Equal) equal += count;
        if (verdict == Verdict::Unknown) unknown += count;
        if (verdict != Verdict::Different) return true;
        // A run comes as its lowest sector and a length in both directions. Going back, the
        // nearest sector is therefore the run's last: 4 sectors from 100 give 103.
        found = forward ? first : first + count - 1;
        return false;
      },
      [&progress](int64_t reached) {
        return ShowWalkProgress(progress, std::min<int64_t>(reached, sectors::LastSector));
      },
      false);
  EndWalkProgress(progress);
  // Tested before the plain found case, which would accept this sector too and try to show one
  // that this target does not have.
  if (found >= 0 && found > sectors::LastSector) {
    // Only the other side has sectors from here on.
    view::DrawStatusLine();  // back from the walk's progress to the sector shown
    WalkMessage("No difference up to sector " + SectorNumberText(sectors::LastSector) +
                ", this target's last; the other is longer" + UnknownText(unknown));
  } else if (found >= 0) {
    ShowSector(found);
    WalkNote(DifferenceText() + "; " + SectorCountText(equal) + " equal on the way" +
             UnknownText(unknown));
  } else if (walk.stopped) {
    // A longer other side lets the walk stop past this target's end; the last sector is shown
    // then.
    ShowSector(std::min<int64_t>(walk.reached, sectors::LastSector));
    WalkNote("Stopped: " + SectorCountText(equal) + " equal" + UnknownText(unknown));
  } else {
    view::DrawStatusLine();  // back from the walk's progress to the sector shown
    WalkMessage(std::string("No difference ") + (forward ? "after" : "before") + " sector " +
                SectorNumberText(origin) + UnknownText(unknown));
  }
}

}  // namespace

void SwapComparedSides() {
  if (!sectors::Comparison.Open) {
    view::Click();
    return;
  }
  sectors::SwapComparison();
  view::ReadCurrentSector();
  view::DrawSector();
}

void GoNextDifference() {
  GoToDifference(ScanDirection::Forward);
}

void GoPreviousDifference() {
  GoToDifference(ScanDirection::Backward);
}

}  // namespace dialogs
