#include "search/search_sector.h"

#include <array>

#include "search/char_fold.h"
#include "search/global_replace.h"
#include "search/highlight.h"
#include "search/progress_window.h"
#include "search/replace.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "view/sector_view.h"

namespace search {

bool CharsEqual(uint8_t a, uint8_t b) {
  if (IgnoreCase) return FoldCase(a) == FoldCase(b);
  return a == b;
}

namespace {

bool MatchesAt(int i) {
  const int length = static_cast<int>(SearchPattern.size());
  for (int k = 0; k < length; ++k)
    if (!CharsEqual(sectors::SectorBuffer[static_cast<size_t>(i + k)],
                    static_cast<uint8_t>(SearchPattern[static_cast<size_t>(k)])))
      return false;
  return true;
}

}  // namespace

SectorResult SearchSector() {
  const int length = static_cast<int>(SearchPattern.size());
  if (length == 0) return SectorResult::NoMatch;
  bool found = false;
  const bool replace = ReplacementWanted(), global = replace && GlobalReplacement();
  // A global replacement replaces every match of the sector, then writes
  // the sector once (gathered with the others of its run).
  std::array<uint8_t, sectors::SectorSize> before{};
  uint16_t firstMatch = 0;
  const int64_t replacedBefore = Replacements;
  // A replacement changes the bytes from i on; the positions after it are
  // tried on the replaced bytes, so a match it creates is found too.
  for (int i = 0; i + length <= sectors::ValidBytes; ++i) {
    if (!MatchesAt(i)) continue;
    if (!found) {
      CloseProgressWindow();
      view::DrawSector();
      found = true;
      before = sectors::SectorBuffer;
      firstMatch = static_cast<uint16_t>(i);
    }
    MatchOffset = static_cast<uint16_t>(i);
    MatchShown = true;
    HighlightMatch();
    if (global) {
      ReplaceInBuffer();
      ++Replacements;
    } else if (replace && OfferReplacement() == ReplaceOutcome::WriteFailed)
      return SectorResult::WriteFailed;
  }
  if (found && global) {
    view::DrawSector();
    view::ResetDumpColours();
    GatherReplacedSector(before, firstMatch, Replacements - replacedBefore);
    ++ReplacedSectors;
  }
  return found ? SectorResult::Matched : SectorResult::NoMatch;
}

}  // namespace search
