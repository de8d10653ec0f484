#include "search/highlight.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "view/number_text.h"
#include "view/sector_view.h"

namespace search {
void HighlightMatch() {
  const uint8_t attr = config::RoleAttr(config::RoleFound);
  const int end =
      std::min<int>(MatchOffset + static_cast<int>(SearchPattern.size()), sectors::SectorSize);
  for (int o = MatchOffset; o < end; ++o) {
    const int row = view::DumpRow(o);
    if (o < sectors::ValidBytes) {
      const uint8_t b = sectors::SectorBuffer[static_cast<size_t>(o)];
      ui::WriteAt(row, view::HexColumn(o), attr, view::HexText8(b));
      ui::FillArea(row, view::CharColumn(o), 1, 1, attr, b);
    } else {
      // Past the end of the target: no byte to show, only the place.
      ui::FillAttr(row, view::HexColumn(o), 1, 2, attr);
      ui::FillAttr(row, view::CharColumn(o), 1, 1, attr);
    }
  }
}

void ShowMatch() {
  view::DrawSector();
  HighlightMatch();
}

void ClearMatch() {
  if (!MatchShown) return;
  view::ResetDumpColours();
  MatchShown = false;
}

}  // namespace search
