// Ctrl-U: the newest write of this run not yet taken back, restored from
// the run's journal after a question that names its sector, with every
// check --undo makes; refused with the reason when the sector no longer
// holds what was written. Each one is recorded in the journal, so a later
// --undo finds it done; Ctrl-U again goes on to the write before.
#pragma once

namespace edit {

void TakeBackLastWrite();

}  // namespace edit
