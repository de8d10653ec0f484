// The partitions of the target in a window: Up and Down choose, Enter (or a
// click) goes to the chosen one's first sector, Esc goes back.
#pragma once

namespace dialogs {

// True when it moved to a partition.
bool ChoosePartition();

}  // namespace dialogs
