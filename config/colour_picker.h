// The colour picker: a 16 x 16 grid of every attribute, one background per
// row and one foreground per column, with pointers on its frame.
#pragma once

namespace config {

// Lets the user choose a new attribute for a colour role (1-11): Enter
// takes the one under the cursor, Esc keeps the one the role had. The
// role's label on the customization screen shows the candidate meanwhile.
void PickColour(int role);

}  // namespace config
