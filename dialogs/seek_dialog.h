// The one-field dialog that F4, Shift-F4 and Ctrl-R share: a framed window
// with a title, a prompt and an input field on row 12.
#pragma once

#include <string>

#include "ui/screen.h"

namespace dialogs {

// Opens the window, edits `text` in a field of fieldLength cells at
// fieldColumn, closes the window; returns the key that ended the field.
ui::KeyCode AskInSeekDialog(const std::string& title, const std::string& prompt, int fieldColumn,
                            int fieldLength, std::string& text);

}  // namespace dialogs
