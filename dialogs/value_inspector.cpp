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
  // Any key or click closes it; without zones a click waits for its release,
  // so a held button does not act again once the panel is gone.
  const auto zones = ui::HotZones;
  ui::ClearHotZones();
  ui::WaitRelease = true;
  ui::MouseShow();
  ui::WaitInput();
  ui::MouseHide();
  ui::HotZones = zones;
  view::HideValuePanel();
}

}  // namespace dialogs
