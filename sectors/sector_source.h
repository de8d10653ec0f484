// The sector source: a target (a file, a block device, or a drive letter)
// opened by name and seen as numbered 512-byte sectors; the current sector
// read into SectorBuffer; moving from sector to sector.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace sectors {

constexpr int SectorSize = 512;

// The highest sector number the program's signed 32-bit numbers can hold.
constexpr int32_t HighestReachableSector = 2147483647;

enum class OpenResult { Opened, ReadOnly, NotFound, InvalidDrive };

// The target and its sectors.
extern int32_t CurrentSector;
extern int32_t LastSector;  // the highest sector number, not a count; -1 for an empty target
extern std::array<uint8_t, SectorSize> SectorBuffer;
extern uint16_t ValidBytes;  // leading bytes of SectorBuffer that belong to the target
extern bool DiskMode;        // a drive, read and written by absolute sector number
extern int16_t DriveNumber;  // 0 = A:
extern bool ExactMultiple;   // the size is a whole number of sectors
extern uint16_t DiskError;   // the last absolute read or write: 0, or the error word
extern platform::FileHandle TargetFile;
extern std::string TargetName;  // as opened, upper-cased
extern int64_t TargetSize;      // a file target's size in bytes

// The target has more sectors than a signed 32-bit number reaches: LastSector
// stops at HighestReachableSector and the user is told once.
extern bool SectorsBeyondReach;

// Opens the file or drive that name names. Shows nothing; after a failure no
// target is open. A file is opened under the name as given (the case the
// user typed); TargetName is the upper-cased name.
OpenResult OpenTargetByName(const std::string& name);

// Closes the target file, if a file target is open.
void CloseTarget();

// Whether a target is open now.
bool TargetOpen();

// One logical sector of a drive; the 16-bit error word (0 = success).
// Count is 1 in every call of the program.
uint16_t AbsoluteRead(uint8_t* buffer, int drive, int count, uint32_t sector);
uint16_t AbsoluteWrite(const uint8_t* buffer, int drive, int count, uint32_t sector);

void ReadFileSector();
void ReadDiskSector();

// Clears SectorBuffer, reads CurrentSector, redraws the status row. The
// caller redraws the dump when it wants it shown.
void ReadCurrentSector();

// The navigation commands: Home, End, next (PgDn, Down, Right, Tab) and
// previous (PgUp, Up, Left, Shift-Tab). At their end they only click.
void GoFirstSector();
void GoLastSector();
void GoNextSector();
void GoPreviousSector();

// Puts the sector source back to its start values, closing the target (tests).
void ResetSectors();

}  // namespace sectors
