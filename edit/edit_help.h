// The "Edit Mode Help" window of F10 in edit mode. Internal to edit/.
#pragma once

namespace edit {

// Shows the help until a key or a click, which only closes it: nothing of
// it reaches the sector, and a held button brings no key after it.
void ShowEditHelp();

}  // namespace edit
