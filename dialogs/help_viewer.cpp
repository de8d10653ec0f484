#include "dialogs/help_viewer.h"

#include <algorithm>

#include "ui/key_codes.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace dialogs {

HelpWindowsState HelpWindows;

namespace {

// Where the prompt's arrows and "Esc" lie from its start.
constexpr int PromptDown = 8, PromptUp = 10, PromptEsc = 12;
const std::string Prompt = " Press: \x19 \x18 Esc ";

struct Layout {
  int row, col;
  int height;  // the frame's bottom row is row + height; height - 1 text rows
  int width;   // the text's width; the frame spans col to col + width + 3
  int lines;   // lines before the first empty one
  bool scrolls;
  bool prompt;
  int promptCol;
};

Layout LayOut(int row, int col, const std::vector<std::string>& lines) {
  Layout l{row, col, 0, 0, 0, false, false, 0};
  while (l.lines < static_cast<int>(lines.size()) && !lines[static_cast<size_t>(l.lines)].empty())
    ++l.lines;
  for (int i = 0; i < l.lines; ++i)
    l.width = std::max(l.width, ui::VisibleLength(lines[static_cast<size_t>(i)]));
  l.height = std::min(23 - row, l.lines + 1);
  // Text from col + 2, a blank column, and the right frame at col + width
  // + 3, which must stay on the 80 columns.
  l.width = std::min(l.width, 77 - col);
  l.scrolls = l.lines + 1 > l.height;
  l.prompt = l.width > 15 && l.scrolls;
  l.promptCol = col + (l.width + 2) / 2 - 7;  // centred on the bottom frame
  return l;
}

// The mouse spots follow the window: the prompt's arrows and the scroll
// bar's repeat while the button is held; "Esc" and the ends of the track
// act once per click.
void InstallZones(const Layout& l) {
  ui::ClearHotZones();
  int n = 0;
  const int bottom = l.row + l.height;
  if (l.prompt) {
    ui::SetHotZone(++n, bottom, l.promptCol + PromptUp, l.promptCol + PromptUp, ui::KeyUp, false);
    ui::SetHotZone(++n, bottom, l.promptCol + PromptDown, l.promptCol + PromptDown, ui::KeyDown,
                   false);
    ui::SetHotZone(++n, bottom, l.promptCol + PromptEsc, l.promptCol + PromptEsc + 2, ui::KeyEsc,
                   true);
  }
  if (l.scrolls) {
    ui::SetHotZone(++n, l.row + 1, l.col, l.col, ui::KeyUp, false);
    ui::SetHotZone(++n, bottom - 1, l.col, l.col, ui::KeyDown, false);
    ui::SetHotZone(++n, l.row + 2, l.col, l.col, ui::KeyHome, true);
    ui::SetHotZone(++n, bottom - 2, l.col, l.col, ui::KeyEnd, true);
  }
}

ui::KeyCode ReadInput() {
  if (!ui::MouseEnabled) return ui::ReadKeyCode();
  ui::WaitRelease = true;  // a click beside the zones acts once
  ui::MouseShow();
  ui::KeyCode key = ui::WaitInput();
  ui::MouseHide();
  return key;
}

}  // namespace

void HelpViewer(int row, int col, uint8_t attr, const std::string& title,
                const std::vector<std::string>& lines) {
  const Layout l = LayOut(row, col, lines);
  const int lastTop = l.lines + 1 - l.height;
  InstallZones(l);
  ui::SetCursorShape(0);
  ui::OpenWindow(row, col, l.height, l.width + 3, attr, 1, title, attr, true, true);
  if (l.prompt) ui::WriteMarked(row + l.height, l.promptCol, attr, Prompt);
  int top = 0;
  ui::KeyCode key = 0;
  do {
    if (l.scrolls) ui::DrawScrollBar(row, col, l.height - 1, attr, top, lastTop);
    for (int i = 1; i <= l.height - 1; ++i) {
      ui::FillArea(row + i, col + 2, 1, l.width, attr, ' ');
      if (top + i <= l.lines)
        ui::WriteMarked(row + i, col + 2, attr,
                        ui::VisiblePrefix(lines[static_cast<size_t>(top + i - 1)], l.width));
    }
    key = ReadInput();
    if (key == ui::KeyDown) top = std::min(top + 1, lastTop);
    if (key == ui::KeyUp) top = std::max(top - 1, 0);
    if (key == ui::KeyHome) top = 0;
    if (key == ui::KeyEnd) top = lastTop;
  } while (key != ui::KeyEsc);
  ui::CloseWindow();
}

void ResetHelpWindows() {
  HelpWindows = {};
}

}  // namespace dialogs
