// F10: the scrolling list of every read-mode command key.
#pragma once

#include <string>
#include <vector>

namespace dialogs {

// The 31 lines of the command help in the colours in use now: headings
// between rules, and key names right-aligned in 8 cells before their
// descriptions.
std::vector<std::string> CommandHelpLines();

// Fills HelpLines anew (so the current colours apply) and shows them.
void ShowCommandHelp();

}  // namespace dialogs
