// The customization screen: the four options and the eleven colours edited
// on one screen, with a miniature main screen in the colours being edited,
// and saved into the executable that stores them.
#pragma once

namespace config {

// Runs the screen. Unless it is left at the name prompt (Esc), the edited
// options and colours are in use for the rest of the run when it returns,
// saved or not: the working flags, the in-memory block and RoleColours.
// Its caller switches colour mode on (Ctrl-Z) or ends the program (/I).
void CustomizeScreen();

}  // namespace config
