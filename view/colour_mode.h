// Ins and Del: the whole main screen in the colour or the monochrome table.
#pragma once

namespace view {

// Applies the table and redraws the main screen; removes any highlight.
void SetColourMode(bool on);

}  // namespace view
