/*
 * Shows the value panel at the current match's offset, or at 0 without a match inside the sector,
 * and hides it after one input.
 */
#include "dialogs/value_inspector.h"

#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/mouse.h"
#include "view/value_panel.h"

namespace dialogs {

void InspectValues() {
  const int offset =
      search::MatchShown && search::MatchOffset < sectors::SectorSize ? search::MatchOffset : 0;
  view::ShowValuePanel(offset);
  ui::WaitAnyInput();  // any key or click closes it
  view::HideValuePanel();
}

}  // namespace dialogs
