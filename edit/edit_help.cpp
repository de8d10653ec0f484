#include "edit/edit_help.h"

#include <string>
#include <vector>

#include "config/colour_scheme.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace edit {
namespace {

struct HelpLine {
  int row;
  int col;
  bool startsBright;
  // Pieces alternate between the text colour and the bright one, the
  // first in the colour the line starts in.
  std::vector<const char*> pieces;
};

// Two columns of notes: the second starts at column 43, its continuation
// lines at column 45.
const HelpLine HelpLines[] = {
    {7, 17, true, {"Home", ": Go to first byte    ", "End", ": Go to last byte"}},
    {9, 17, false, {"* ", "Arrow keys ", "move the     * Use ", "0-9 ", "& ", "A-F ", "to"}},
    {10, 17, false, {"  cursor.                   enter new hex data."}},
    {12, 17, false, {"* ", "ESC ", "or ", "F3 ", "exit back     * ", "F4 ", "writes new data"}},
    {13, 17, false, {"  to Read mode.             to disk."}},
    {15, 17, false, {"* ", "TAB ", "selects Hex or      * In ASCII mode, type"}},
    {16, 17, false, {"  ASCII edit mode.          new text."}},
    {18, 22, false, {"[", "*", "] ", "Press any key to exit Help ", "[", "*", "]"}},
};

void WriteHelpLine(const HelpLine& line) {
  using namespace config;
  bool bright = line.startsBright;
  std::string text;
  for (const char* piece : line.pieces) {
    if (!text.empty()) text += RoleEscape(bright ? RoleHelpBright : RoleHelpNormal);
    text += piece;
    bright = !bright;
  }
  ui::WriteMarked(line.row, line.col, RoleAttr(line.startsBright ? RoleHelpBright : RoleHelpNormal),
                  text);
}

}  // namespace

void ShowEditHelp() {
  using namespace config;
  ui::SetCursorShape(0);
  ui::OpenWindow(5, 15, 14, 50, RoleAttr(RoleHelpNormal), 1, "Edit Mode Help",
                 RoleAttr(RoleHelpBright), true, true);
  for (const HelpLine& line : HelpLines) WriteHelpLine(line);
  // A click on a position bar arrow must not come back as Up or Down while
  // still held, and move the cursor once the help is gone.
  ui::WaitAnyInput();
  ui::CloseWindow();
  ui::SetCursorShape(1);
}

}  // namespace edit
