// Shift-F5: opens a comparison target (read-only) by the prompt and file
// selector of F5; with one open, asks whether to close it or to save the
// list of the differing sectors.
#pragma once

namespace app {

void CompareTarget();

}  // namespace app
