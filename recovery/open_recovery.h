// F1: opening a recovery file by name (appending to an existing one or
// writing it over), or closing the open one, and the small yes-or-no
// question it asks.
#pragma once

#include <string>

namespace recovery {

// With a file open: asks whether to close it. Otherwise asks for a name
// until a file opens or the user gives up with Esc. Redraws the [S]
// indicator at its end, whatever happened.
void OpenOrCloseRecovery();

// Shows the question (a marked text; outside text in it must be plain
// cells) in a small window; true when the answer is Y in either case.
bool AskYesNo(const std::string& question);

}  // namespace recovery
