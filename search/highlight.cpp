#include "search/highlight.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "ui/key_codes.h"
#include "view/number_text.h"
#include "view/sector_view.h"

namespace search {
namespace {

// Home, End, PgUp, PgDn, Up, Down, Left, Right, Tab, Shift-Tab, F4,
// Shift-F4, F6, F8, Shift-F8 and Ctrl-F.
constexpr ui::KeyCode KeyCtrlF = 6;
constexpr ui::KeyCode KeysThatClearAMatch[] = {
    ui::KeyHome, ui::KeyEnd,   ui::KeyPgUp,    ui::KeyPgDn,     ui::KeyUp, ui::KeyDown,
    ui::KeyLeft, ui::KeyRight, ui::KeyTab,     ui::KeyShiftTab, ui::KeyF4, ui::KeyShiftF4,
    ui::KeyF6,   ui::KeyF8,    ui::KeyShiftF8, KeyCtrlF,
};

}  // namespace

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

void ClearMatchBeforeCommand(ui::KeyCode key) {
  if (!MatchShown) return;
  if (std::find(std::begin(KeysThatClearAMatch), std::end(KeysThatClearAMatch), key) ==
      std::end(KeysThatClearAMatch))
    return;
  view::ResetDumpColours();
  MatchShown = false;
}

}  // namespace search
