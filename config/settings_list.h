// The customization screen's list: four option rows and eleven colour
// rows, walked with Up and Down, until Esc.
#pragma once

namespace config {

// Rows 1-4 are the options (Enter toggles, Y sets, N clears), rows 5-15
// the colour roles 1-11 (Enter picks a colour). Everywhere F3 puts in the
// factory monochrome colours, F4 the factory colours, F5 the stored
// settings. Returns when Esc is pressed.
void EditSettingsList();

}  // namespace config
