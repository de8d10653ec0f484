#include "view/status_line.h"

#include <algorithm>
#include <string>

#include "config/colour_scheme.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/difference_marks.h"
#include "view/main_frame.h"
#include "view/number_text.h"

namespace view {

StatusLineState StatusLine;

namespace {

constexpr int UsualSectorTextColumn = 27;
constexpr int LastSectorTextColumn = 57;
constexpr int ModeLabelColumn = 59;  // "Mode:"
constexpr uint8_t PositionBarAttr = 0x70;

// "Sector: " + number + " of " + number.
constexpr int SectorTextLength(int width) {
  return 12 + 2 * width;
}

}  // namespace

int SectorNumberWidth() {
  return std::max(8, NumberDigits(sectors::LastSector));
}

int SectorTextColumn() {
  return std::min(UsualSectorTextColumn,
                  LastSectorTextColumn + 1 - SectorTextLength(SectorNumberWidth()));
}

void DrawStatusLine() {
  DrawStatusLineAt(sectors::CurrentSector);
}

void DrawStatusLineAt(int64_t sector) {
  using namespace config;
  ShownSector = sector;
  // While the text starts at its usual column the numbers keep their usual
  // eight cells (a nine-digit last sector shows as it always did); a text
  // moved left has both numbers right-aligned to the width of the last.
  const int column = SectorTextColumn();
  const int width = column == UsualSectorTextColumn ? 8 : SectorNumberWidth();
  if (column != StatusLine.NameDrawnFor) DrawTargetName();
  std::string text = "Sector: " + RoleEscape(RoleFilename) + NumberText64(sector, width) +
                     RoleEscape(RoleSectorDialog) + " of " + RoleEscape(RoleFilename) +
                     NumberText64(sectors::LastSector, width);
  ui::WriteMarked(2, column, RoleAttr(RoleSectorDialog), text);
  // Blank up to "Mode:" what a longer text (another radix) left behind.
  int end = column + ui::VisibleLength(text);
  if (end < ModeLabelColumn)
    ui::FillArea(2, end, 1, ModeLabelColumn - end, RoleAttr(RoleFilename), ' ');
  ui::WriteAt(2, 64, RoleAttr(RoleFilename), " Read ");
  DrawEndMarkerAt(sector);
  if (sectors::LastSector > 0)
    ui::DrawScrollBar(2, 2, 22, PositionBarAttr, sector, sectors::LastSector);
  DrawComparisonCellAt(sector);
}

void DrawEndMarker() {
  DrawEndMarkerAt(sectors::CurrentSector);
}

void DrawEndMarkerAt(int64_t sector) {
  using namespace config;
  std::string marker = "     ";
  if (sector == sectors::LastSector)
    marker = "(" + RoleEscape(RoleFilename) + "EOF" + RoleEscape(RoleSectorDialog) + ")";
  if (sector == 0)
    marker = "(" + RoleEscape(RoleFilename) + "TOF" + RoleEscape(RoleSectorDialog) + ")";
  // An unreadable sector says so in place of its place in the target.
  if (sectors::Unreadable)
    marker = "(" + RoleEscape(RoleWait) + "BAD" + RoleEscape(RoleSectorDialog) + ")";
  ui::WriteMarked(2, 70, RoleAttr(RoleSectorDialog), marker);
}

void ResetStatusLine() {
  StatusLine = {};
}

}  // namespace view
