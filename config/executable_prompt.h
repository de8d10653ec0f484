// Finding the executable that stores the settings: the name from the
// environment or the running program's path, else the one the user types.
#pragma once

namespace config {

// Opens the executable (config::OpenExecutable) under the name DEXLON
// gives, or else under the running program's path; when that name cannot
// be used, or there is none, asks for a name until one can be, telling
// the user each time one cannot. True when the executable is open; false
// when the user pressed Esc at the prompt.
bool OpenExecutableOrAsk();

}  // namespace config
