// One sector as printed text: 22 lines of 24 bytes in hexadecimal and as
// characters, with the word "Sector" and the sector's number written
// downwards at the right.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace print {

constexpr int PrintedLinesPerSector = 22;

// The lines without their line ends. Bytes at or past validBytes are
// blanks; of the number only the first five digits fit.
std::array<std::string, PrintedLinesPerSector> PrintedSectorLines(const uint8_t* bytes,
                                                                  uint16_t validBytes,
                                                                  int64_t number);

// Writes a line and CR LF to the printer; false when the printer refused it.
bool PrintLine(const std::string& line);

// Prints SectorBuffer, labelled with ShownSector. Every line is attempted,
// also after a failed one; true when all of them were taken.
bool PrintSector();

}  // namespace print
