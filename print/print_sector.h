// One sector as printed text: 22 lines of 24 bytes in hexadecimal and as
// characters, with the word "Sector" and the sector's number written
// downwards at the right.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace print {

constexpr int PrintedLinesPerSector = 22;

// The 22 lines, each closed by CR LF, appended to `out`: what one sector
// sends to the printer, built in memory so that it goes out in one write.
// Bytes at or past validBytes are blanks; a number of up to five digits
// takes a line a digit, a longer one a line a thousands group.
void AppendPrintedSector(std::string& out, const uint8_t* bytes, uint16_t validBytes,
                         int64_t number);

// The same lines without their line ends.
std::array<std::string, PrintedLinesPerSector> PrintedSectorLines(const uint8_t* bytes,
                                                                  uint16_t validBytes,
                                                                  int64_t number);

// Writes the text to the printer in one write; false when the printer
// refused it.
bool PrintText(const std::string& text);

// The current sector as printed (SectorBuffer, labelled with ShownSector),
// appended to `out`; an unreadable sector prints a mark in place of the
// bytes it does not have.
void AppendCurrentSector(std::string& out);

// Prints SectorBuffer, labelled with ShownSector, in one write; true when
// the printer took all of it.
bool PrintSector();

}  // namespace print
