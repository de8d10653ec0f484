// The quit question of Esc, F9, Ctrl-C and Ctrl-Break.
#pragma once

#include "ui/screen.h"

namespace app {

// Asks "Quit Dexlon? " in an "Interruption!" window naming the key struck
// (27, 323, 0 or 3); Y quits. With ExitWithoutConfirm it quits at once.
void InterruptionDialog(ui::KeyCode key);

}  // namespace app
