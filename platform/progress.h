// Long work shows its progress: a loop that runs for a while without
// waiting for input (reading a directory, searching the whole target,
// saving a range of sectors, printing) calls PresentIfDue between its
// steps, so that what it draws ("Reading...", a sector number counting up)
// reaches the screen about 30 times a second. A call that finds nothing
// due costs one look at the clock, so a loop may call it on every step.
#pragma once

namespace platform {

void PresentIfDue();

}  // namespace platform
