#include "view/layout_hint.h"

#include <string>

#include "config/colour_scheme.h"
#include "disklayout/sector_layout.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/screen_name.h"

namespace view {
namespace {

// Row 24 holds the sector's last 8 bytes: its characters end at column 63.
constexpr int HintRow = 24, HintColumn = 65;
constexpr int HintWidth = static_cast<int>(disklayout::HintLength);

}  // namespace

void DrawLayoutHint() {
  ClearLayoutHint();
  if (!sectors::TargetOpen() || sectors::LastSector < 0) return;
  const std::string hint = ui::ScreenNameAsIs(disklayout::FactsAbout(sectors::CurrentSector).hint);
  if (!hint.empty())
    ui::WriteAt(HintRow, HintColumn, config::RoleAttr(config::RoleHeadingOdd), hint);
}

void ClearLayoutHint() {
  // The cells take back the dump's alternating colours, counted from its
  // first character column.
  constexpr int FirstCharColumn = 56;
  for (int col = HintColumn; col < HintColumn + HintWidth; ++col) {
    const int role =
        (col - FirstCharColumn) % 2 == 0 ? config::RoleEvenMain : config::RoleHeadingOdd;
    ui::WriteAt(HintRow, col, config::RoleAttr(role), " ");
  }
}

}  // namespace view
