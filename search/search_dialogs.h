// F6 and F8: the dialogs that fill the search state, make the start sector
// current and run the scan.
#pragma once

#include <cstdint>

namespace search {

// F6 "Find Hex Sequence": bytes typed as pairs of hex digits.
void FindHex();

// F8 "Find Text String": a text, an optional replacement of the same
// length, the start sector, then the case and global questions.
void FindText();

// The sector a scan starts at, from the "Start at sector:" text: empty is
// sector 0, otherwise limited to the target's sectors.
int64_t StartSector();

}  // namespace search
