// The recovery file's name as messages and questions show it.
#pragma once

#include <string>

namespace recovery {

// RecoveryName as code page 437 glyphs, one cell per character; a name
// longer than `cells` keeps its end (the file's own name) behind "...".
std::string ShownName(int cells);

}  // namespace recovery
