// Runs of consecutive sectors read with one transfer, for work that goes
// through many sectors in a row (a search). A run fills a caller's buffer
// and leaves SectorBuffer, CurrentSector and ValidBytes alone.
#pragma once

#include <cstdint>

namespace sectors {

// Reads sectors first .. first + count - 1 into buffer (count x 512 bytes)
// and returns how many leading sectors arrived whole. The sectors after
// those (an unreadable one, the short last sector of a file, the end of a
// file that shrank) must be read one at a time with ReadSectorData, which
// says what happened to each.
int64_t ReadSectorRun(uint8_t* buffer, int64_t first, int64_t count);

}  // namespace sectors
