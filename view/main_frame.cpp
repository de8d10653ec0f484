#include "view/main_frame.h"

#include "config/colour_scheme.h"
#include "platform/dos_files.h"
#include "recovery/recovery_state.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "ui/screen_name.h"
#include "ui/windows.h"
#include "view/sector_view.h"

namespace view {
namespace {

constexpr size_t DisplayNameLength = 20;

}  // namespace

std::string DisplayName(const std::string& targetName) {
  if (targetName.size() <= DisplayNameLength) return targetName;
  std::string name = targetName;
  size_t slash = name.rfind(platform::PathSeparator);
  if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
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
  // The name as the screen shows file names: UTF-8 as code page 437 glyphs.
  ui::WriteAt(2, 5, RoleAttr(RoleFilename), DisplayName(ui::ScreenName(sectors::TargetName)) + " ");
  ui::WriteAt(2, 59, RoleAttr(RoleSectorDialog), "Mode:");
  ui::SetCursorShape(0);
  DrawRecoveryIndicator();
  DrawRuler();
}

void DrawRecoveryIndicator() {
  using namespace config;
  if (recovery::RecoveryOpen)
    ui::WriteMarked(2, 76, RoleAttr(RoleSectorDialog),
                    "[" + RoleEscape(RoleFilename) + "S" + RoleEscape(RoleSectorDialog) + "]");
  else
    ui::WriteAt(2, 76, RoleAttr(RoleFilename), "   ");
}

void ClearModeArea() {
  ui::FillArea(2, 65, 1, 11, config::RoleAttr(config::RoleSectorDialog), ' ');
}

}  // namespace view
