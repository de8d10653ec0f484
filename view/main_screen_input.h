// The main screen's input with a mouse: keys, and clicks on the key bar and
// the position bar turned into the KeyCodes of the commands they show.
#pragma once

#include "ui/screen.h"

namespace view {

// Waits for a key or a click. A click on a key-bar label gives its F key
// (right button: Shift-F, both buttons: Alt-F); the arrows of the position
// bar repeat Up and Down while held, its track's ends give Home and End.
// A click on no spot gives minus the buttons.
ui::KeyCode MainScreenInput();

}  // namespace view
