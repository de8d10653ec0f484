// Long work shows its progress: a loop that runs for a while without
// waiting for input (reading a directory, searching the whole target,
// saving a range of sectors, printing) calls PresentIfDue between its
// steps, so that what it draws ("Reading...", a sector number counting up)
// reaches the screen about 30 times a second. A call that finds nothing
// due costs one look at the clock, so a loop may call it on every step.
// It tells whether it presented: a loop whose steps are too short to draw
// each one (the records of a range save) draws its progress after a
// present, for the next one to show, and looks at the keyboard then.
#pragma once

namespace platform {

bool PresentIfDue();

}  // namespace platform
