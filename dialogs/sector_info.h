// Shift-F10, "What is this sector": the partition, file system, structure
// and file the current sector belongs to, and the places to go from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dialogs {

// The window over the dump, until Esc or a move to one of its places (an
// ordinary move, as F4's).
void ShowSectorInfo();

// The window's lines for the current sector, as it shows them (tests).
std::vector<std::string> SectorInfoLines();

}  // namespace dialogs
