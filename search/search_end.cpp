// The end of a search that showed no match, and Shift-F8.
#include "config/colour_scheme.h"
#include "edit/write_sector.h"
#include "search/encoded_find.h"
#include "search/replace.h"
#include "search/scan.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/current_sector.h"
#include "view/feedback.h"
#include "view/sector_view.h"

namespace search {

void ReportSearchEnd() {
  // A match stays current and painted.
  if (MatchShown) return;
  // Back at the sector of the command while the message is up; the status
  // row still shows the last sector searched until the message goes.
  const sectors::SectorRead back = sectors::ReadSectorAt(SearchOrigin);
  // The message's wait first swallows the key that stopped the scan.
  view::ShowMessage(
      SearchAborted ? "Search ABORTED.  Press any key:" : "Text NOT found.  Press any key:",
      config::RoleAttr(config::RoleSectorDialog), config::RoleAttr(config::RoleFilename), 20, 1);
  ui::SetCursorShape(0);
  view::ShowRead(back);
  view::DrawSector();
}

void RepeatSearch() {
  if (LastSearchKind == SearchKind::Encoded) return RepeatEncodedSearch();
  if (sectors::CurrentSector >= sectors::LastSector || SearchPattern.empty()) {
    view::Click();
    return;
  }
  if (ReplacementWanted() && edit::RefuseReadOnlyTarget()) return;
  SearchOrigin = sectors::CurrentSector;
  ScanSectors(sectors::CurrentSector + 1);
  ReportSearchEnd();
}

}  // namespace search
