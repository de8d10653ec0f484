/*
 * Opens a framed window, has the number field edit the caller's text in place, and closes the
 * window before returning the key. Callers must test that key for Esc themselves.
 */
#include "dialogs/seek_dialog.h"

#include "config/colour_scheme.h"
#include "ui/line_editor.h"
#include "ui/windows.h"
#include "view/number_field.h"

namespace dialogs {

ui::KeyCode AskInSeekDialog(const std::string& title, const std::string& prompt, int fieldColumn,
                            int fieldLength, std::string& text) {
  using namespace config;
  ui::OpenWindow(10, 20, 4, 40, RoleAttr(RoleSectorDialog), 3, title, RoleAttr(RoleFilename), true,
                 true);
  ui::WriteAt(12, 22, RoleAttr(RoleSectorDialog), prompt);
  ui::KeyCode key = 0;
  view::InputNumberField(12, fieldColumn, fieldLength, RoleAttr(RoleFilename), text, key);
  ui::CloseWindow();
  return key;
}

}  // namespace dialogs
