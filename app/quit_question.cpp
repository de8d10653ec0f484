#include "app/quit_question.h"

#include <string>

#include "app/app_state.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "ui/key_codes.h"
#include "ui/windows.h"

namespace app {
namespace {

std::string KeyName(ui::KeyCode key) {
  switch (key) {
    case ui::KeyEsc:
      return " Esc ";
    case ui::KeyF9:
      return " F9 ";
    case ui::KeyCtrlBreak:
      return " Ctrl-Break ";
    default:
      return " Ctrl-C ";
  }
}

}  // namespace

void InterruptionDialog(ui::KeyCode key) {
  using namespace config;
  if (ExitWithoutConfirm) {
    QuitRequested = true;
    return;
  }
  ui::OpenWindow(10, 20, 6, 40, RoleAttr(RoleSectorDialog), 3, "Interruption!",
                 RoleAttr(RoleFilename), true, true);
  ui::WriteMarked(12, 22, RoleAttr(RoleFilename),
                  KeyName(key) + RoleEscape(RoleSectorDialog) + "has been struck. ");
  ui::WriteAt(14, 23, RoleAttr(RoleSectorDialog), "Quit Dexlon? ");
  ui::SetCursorShape(1);
  ui::SetCursor(14, 37);
  ui::KeyCode answer = ui::ReadKeyCode();
  ui::SetCursorShape(0);
  // Only a typed Y answers yes. An extended key is 256 plus its scan code,
  // and some of those have the low byte of a Y (Shift-F6 is 159h, Alt-2
  // 179h): they must not quit.
  if (answer == 'y' || answer == 'Y') QuitRequested = true;
  ui::CloseWindow();
}

}  // namespace app
