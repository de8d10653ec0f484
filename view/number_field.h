// The field of every number the user types: a sector, a byte offset, a
// record length, the ends of a range.
#pragma once

#include <cstdint>
#include <string>

#include "ui/screen.h"

namespace view {

// ui::InputField for a number: a text that is no count in the current radix
// (IsCountText) clicks and stays in the field to be mended, so a mistyped
// number never takes the user to sector 0. Esc and an empty text end it as
// InputField does.
void InputNumberField(int row, int col, int maxLen, uint8_t doneAttr, std::string& text,
                      ui::KeyCode& key);

}  // namespace view
