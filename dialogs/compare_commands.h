// With a comparison target open (Shift-F5): Ctrl-W shows the other side at
// the same sector, Ctrl-N and Ctrl-B go to the next and the previous
// sector that differs. Without one they only click.
#pragma once

namespace dialogs {

void SwapComparedSides();
void GoNextDifference();
void GoPreviousDifference();

}  // namespace dialogs
