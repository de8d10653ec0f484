// The journal's promise, checked after a session: `--undo` with the
// session's journal puts every target back to the bytes it started with.
#pragma once

#include <string>

#include "tests/chaos/world.h"
#include "tests/chaos/write_oracle.h"

namespace chaos {

// Runs the undo on the session's journal (when the session wrote one) and
// compares each target that only WriteSector changed with its first bytes.
// A fault ("undo: ...") or empty.
std::string UndoFault(const World& world, const WriteOracle& oracle);

}  // namespace chaos
