// The command loop of read mode: one KeyCode at a time, run through the
// command table, until the quit question sets QuitRequested.
#pragma once

namespace app {

void CommandLoop();

}  // namespace app
