// The one list of the units that keep program-wide state, and the call that
// puts each of them back to its fresh state. A unit that keeps such state
// adds its reset here; the reset test compares every unit with a fresh one
// after the call, and the layering test finds every unit's state.
#pragma once

namespace app {

// What a new editing session starts without: the view's toggles and value
// panel, the last search, the typed sector and record fields. Start-up calls
// it; ResetEveryUnit includes it.
void ResetSessionUnits();

// Every unit back to the state of a program not yet started, its files
// closed: the disk layout, the sector source, the toolkit, the settings and colours, the
// view, edit mode and writes, the journal, the recovery file, the search,
// the help windows and program control. The machine below (platform/) is
// not a unit's: whoever runs the program again sets it up.
void ResetEveryUnit();

}  // namespace app
