#include "edit/edit_screen.h"

#include <algorithm>
#include <string>

#include "config/colour_scheme.h"
#include "edit/edit_mode.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/number_text.h"
#include "view/sector_view.h"

namespace edit {
namespace {

constexpr int StatusRow = 24;
// Row 24 holds the sector's last eight bytes; their hex digits end at
// column 22, their characters start at column 56.
constexpr int FirstFreeColumn = 23;
constexpr int LastStatusColumn = 54;

// Where the status's pieces stand. While the absolute offset fits eight
// characters: " Abs.:" at 25, its value at 32, "Sector:" at 42, as always.
// A wider value (a target past 95 MiB in decimal, past 4 GiB in hex) moves
// the label left into the free cells, one blank still before "Sector:";
// 13 decimal digits move "Sector:" one column right as well. The 14 and 15
// digits of a target past 9 TiB leave no room for the long label: "Sec.:"
// stands in for it, and every blank between the pieces stays.
struct StatusLayout {
  int start;  // the first cell the status covers
  int label;  // "Abs.:"
  int value;  // the absolute offset, right-aligned in `width`
  int width;
  int sectorLabel;  // "Sector:" (or "Sec.:"), its value right after it
  const char* sectorText = "Sector:";
};

constexpr int ShortLabelWidth = 14;  // from here on "Sec.:"

StatusLayout Layout() {
  const int64_t last = SectorBase + std::max<int>(sectors::ValidBytes, 1) - 1;
  const int width = std::max<int>(8, static_cast<int>(view::NumberText64(last).size()));
  StatusLayout layout{25, 26, 32, width, 42};
  if (width >= ShortLabelWidth) {
    layout.sectorText = "Sec.:";
    layout.sectorLabel = LastStatusColumn - 9;
  } else if (width > 8) {
    layout.sectorLabel = 42 + std::max(0, width - 12);
  }
  if (width > 8) {
    layout.value = layout.sectorLabel - 1 - width;
    layout.label = layout.value - 6;
    layout.start = std::max(FirstFreeColumn, std::min(25, layout.label - 1));
  }
  return layout;
}

int SectorValueColumn(const StatusLayout& layout) {
  return layout.sectorLabel + static_cast<int>(std::char_traits<char>::length(layout.sectorText));
}

std::string RightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void PaintByte(int o, uint8_t attr) {
  ui::FillAttr(view::DumpRow(o), view::HexColumn(o), 1, 2, attr);
  ui::FillAttr(view::DumpRow(o), view::CharColumn(o), 1, 1, attr);
}

}  // namespace

void ShowEditCursor() {
  ui::SetCursorShape(1);
  PaintByte(PrevCursor - 1, SavedAttr);
  const int o = EditCursor - 1;
  SavedAttr = ui::AttrAt(view::DumpRow(o), view::HexColumn(o));
  PaintByte(o, config::RoleAttr(config::RoleEditCursor));
  if (HexEntry)
    ui::SetCursor(view::DumpRow(o), view::HexColumn(o) + (LowNibble ? 1 : 0));
  else
    ui::SetCursor(view::DumpRow(o), view::CharColumn(o));
  PrevCursor = EditCursor;
}

void DrawEditStatus() {
  using namespace config;
  const StatusLayout layout = Layout();
  ui::FillArea(StatusRow, layout.start, 1, LastStatusColumn - layout.start + 1,
               RoleAttr(RoleSectorDialog), ' ');
  ui::WriteAt(StatusRow, layout.label, RoleAttr(RoleSectorDialog), "Abs.:");
  ui::WriteAt(StatusRow, layout.sectorLabel, RoleAttr(RoleSectorDialog), layout.sectorText);
}

void ShowEditStatusValues() {
  using namespace config;
  const StatusLayout layout = Layout();
  ui::WriteAt(StatusRow, SectorValueColumn(layout), RoleAttr(RoleFilename),
              view::NumberText16(static_cast<uint16_t>(EditCursor - 1)));
  ui::WriteAt(StatusRow, layout.value, RoleAttr(RoleFilename),
              RightAligned(view::NumberText64(SectorBase + EditCursor - 1), layout.width));
}

void EraseEditStatus() {
  const StatusLayout layout = Layout();
  ui::FillArea(StatusRow, layout.start, 1, LastStatusColumn - layout.start + 1,
               config::RoleAttr(config::RoleHeadingOdd), ' ');
}

}  // namespace edit
