#include "app/command_loop.h"

#include "app/app_state.h"
#include "app/command_table.h"
#include "app/target_mapfile.h"
#include "dialogs/byte_click.h"
#include "search/encoded_find.h"
#include "search/highlight.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "view/main_screen_input.h"

namespace app {

void CommandLoop() {
  while (!QuitRequested) {
    ui::KeyCode key = ui::MouseEnabled ? view::MainScreenInput() : ui::ReadKeyCode();
    // A command that leaves the sector, or searches or seeks, first takes a
    // shown match away.
    search::ClearMatchBeforeCommand(key);
    if (key < 0)
      dialogs::MarkClickedByte();  // a click that no label or arrow took
    else if (Command command = FindCommand(key))
      command();
    search::ShowRestOfMatch();
    WriteBackTargetMapfile();
  }
}

}  // namespace app
