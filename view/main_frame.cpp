/*
 * Paints the fixed parts of the main screen and fits the target's name into the space left on row
 * 2. DrawMainFrame lays down the box and the row's colours first, then the smaller routines write
 * over them. The name passes through DisplayName and NameInWidth, and StatusLine records the
 * column it was drawn for, so the status line can tell when it must be drawn again.
 */
#include "view/main_frame.h"

#include <algorithm>

#include "config/colour_scheme.h"
#include "platform/dos_files.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/screen_name.h"
#include "ui/windows.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace view {
namespace {

constexpr size_t DisplayNameLength = 20;
constexpr int NameColumn = 5;

}  // namespace

std::string DisplayName(const std::string& targetName) {
  if (targetName.size() <= DisplayNameLength) return targetName;
  std::string name = targetName;
  size_t slash = name.rfind(platform::PathSeparator);
  // A name that ends in the separator has no last part, so it stays whole for the cut below.
  if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
  // Three dots and the last 17 characters make exactly 20.
  if (name.size() > DisplayNameLength) name = "..." + name.substr(name.size() - 17);
  return name;
}

void DrawMainFrame() {
  using namespace config;
  ui::DrawBox(1, 1, 24, 79, RoleAttr(RoleEvenMain), 3, false);
  ui::WriteMarked(
      1, 33, RoleAttr(RoleEvenMain),
      "[" + RoleEscape(RoleHeadingOdd) + " Dexlon 7.0 " + RoleEscape(RoleEvenMain) + "]");
  ui::FillAttr(2, 2, 1, 78, RoleAttr(RoleFilename));
  DrawTargetName();
  ui::WriteAt(2, 59, RoleAttr(RoleSectorDialog), "Mode:");
  ui::SetCursorShape(0);
  DrawRecoveryIndicator();
  DrawRuler();
}

std::string NameInWidth(const std::string& displayName, int width) {
  if (static_cast<int>(displayName.size()) <= width) return displayName;
  // Held at 0 because a negative difference would become a huge size_t.
  const size_t kept = static_cast<size_t>(std::max(width - 3, 0));
  return "..." + displayName.substr(displayName.size() - kept);
}

void DrawTargetName() {
  // From column 5 to one blank before the sector text.
  const int column = SectorTextColumn();
  // With the sector text at column 27 the width is 21 and a 20-character name fits; at column 24
  // it is 18, and such a name becomes dots and its last 15 characters.
  const int width = column - 1 - NameColumn;
  // The name as the screen shows file names: UTF-8 as code page 437 glyphs.
  const std::string name = NameInWidth(DisplayName(ui::ScreenName(sectors::TargetName)), width);
  const uint8_t attr = config::RoleAttr(config::RoleFilename);
  // A wider field than before (a shorter sector text) is blank past the name.
  ui::FillArea(2, NameColumn, 1, column - NameColumn, attr, ' ');
  ui::WriteAt(2, NameColumn, attr, name + " ");
  StatusLine.NameDrawnFor = column;
}

void SetRecoveryIndicator(bool shown) {
  StatusLine.RecoveryIndicatorShown = shown;
}

void DrawRecoveryIndicator() {
  using namespace config;
  if (StatusLine.RecoveryIndicatorShown)
    ui::WriteMarked(2, 76, RoleAttr(RoleSectorDialog),
                    "[" + RoleEscape(RoleFilename) + "S" + RoleEscape(RoleSectorDialog) + "]");
  else
    ui::WriteAt(2, 76, RoleAttr(RoleFilename), "   ");
}

void ClearModeArea() {
  ui::FillArea(2, 65, 1, 11, config::RoleAttr(config::RoleSectorDialog), ' ');
}

}  // namespace view
