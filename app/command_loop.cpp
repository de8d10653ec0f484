#include "app/command_loop.h"

#include "app/app_state.h"
#include "app/command_table.h"
#include "app/target_mapfile.h"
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
    if (Command command = FindCommand(key)) command();
    WriteBackTargetMapfile();
  }
}

}  // namespace app
