#include "view/status_line.h"

#include <string>

#include "config/colour_scheme.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "view/number_text.h"

namespace view {

StatusLineState StatusLine;

namespace {

constexpr int SectorTextColumn = 27;
constexpr int ModeLabelColumn = 59;  // "Mode:"
constexpr uint8_t PositionBarAttr = 0x70;

}  // namespace

void DrawStatusLine() {
  using namespace config;
  ShownSector = sectors::CurrentSector;
  std::string text = "Sector: " + RoleEscape(RoleFilename) + NumberText32(sectors::CurrentSector) +
                     RoleEscape(RoleSectorDialog) + " of " + RoleEscape(RoleFilename) +
                     NumberText32(sectors::LastSector);
  ui::WriteMarked(2, SectorTextColumn, RoleAttr(RoleSectorDialog), text);
  // Decimal numbers of nine or ten digits run past column 54; when one gets
  // shorter again, blank what the longer text left behind.
  int end = SectorTextColumn + ui::VisibleLength(text);
  if (end < ModeLabelColumn)
    ui::FillArea(2, end, 1, ModeLabelColumn - end, RoleAttr(RoleFilename), ' ');
  ui::WriteAt(2, 64, RoleAttr(RoleFilename), " Read ");
  DrawEndMarker();
  if (sectors::LastSector > 0)
    ui::DrawScrollBar(2, 2, 22, PositionBarAttr, sectors::CurrentSector, sectors::LastSector);
}

void DrawEndMarker() {
  using namespace config;
  std::string marker = "     ";
  if (sectors::CurrentSector == sectors::LastSector)
    marker = "(" + RoleEscape(RoleFilename) + "EOF" + RoleEscape(RoleSectorDialog) + ")";
  if (sectors::CurrentSector == 0)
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
