// Drives A: to Z:. A letter is mapped to a block device or a disk image by
// the setting DEXLON_DRIVE_A .. DEXLON_DRIVE_Z (a path); an unmapped letter
// is a drive DOS does not know. Sector n is the 512 bytes at n x 512.
// Errors come back as the 16-bit error word of the absolute disk services:
// the low byte is the DOS driver error code, the high byte the BIOS status.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "platform/state_files.h"
#include "platform/target_reads.h"

namespace platform {

constexpr int SectorSize = 512;

namespace diskerror {
constexpr uint16_t WriteProtected = 0x0300;  // driver 00h, BIOS 03h
constexpr uint16_t NotReady = 0x8002;        // driver 02h, BIOS 80h (time-out)
constexpr uint16_t DataError = 0x1004;       // driver 04h, BIOS 10h (bad CRC)
constexpr uint16_t SectorNotFound = 0x0408;  // driver 08h, BIOS 04h
constexpr uint16_t GeneralFailure = 0x200C;  // driver 0Ch, BIOS 20h
constexpr uint16_t UnknownUnit = 0x0101;     // driver 01h, BIOS 01h (no such drive)
}  // namespace diskerror

// Service 36h's question: does DOS know drive `drive` (0 = A:)?
bool DriveKnown(int drive);

// One 512-byte sector of a drive, by its logical number (signed 64-bit; a
// negative one is not found). A mapped
// drive is opened at its first use, read-write when allowed, else read-only
// (a write then gives WriteProtected). A path that cannot be opened is not
// ready; a sector past the end is not found (a write never grows an image).
// A write is complete and flushed to the medium before it reports success.
uint16_t AbsoluteDiskRead(int drive, int64_t sector, uint8_t* buffer);
uint16_t AbsoluteDiskWrite(int drive, int64_t sector, const uint8_t* buffer);

// Reads `count` consecutive sectors from `sector` on with one transfer, and
// tells how many leading sectors arrived whole (fewer at an error or the end
// of the drive; 0 for a drive that cannot be read). The caller reads the
// rest one by one to learn each sector's own error word.
int64_t AbsoluteDiskReadRun(int drive, int64_t sector, int64_t count, uint8_t* buffer);

// What a read's error word means for the sector: unreadable (a data
// error), the drive gone (not ready), or another failure.
ReadFault ReadFaultOfDiskError(uint16_t error);

// Whether the drive's reads go direct (a block device opened with O_DIRECT).
bool DriveReadsDirect(int drive);

// The logical block size of the drive's device (512 for an image).
int DriveLogicalBlockSize(int drive);

// The drive's real size in sectors (its device or image), or 0 when unknown.
uint64_t DriveSectorCount(int drive);

// Which device or image a drive is now: its signature and its absolute name
// (for the write journal, which outlives the drive letter's setting).
bool DriveFileSignature(int drive, FileSignature& signature, std::string& path,
                        bool* tooLong = nullptr);

// Which file the drive's device or image is (the one open now, else the
// mapping's), so that nothing else is taken for it; unknown for an unmapped
// letter.
FileIdentity DriveIdentity(int drive);

// Whether the drive's mapping still names the device or image open for it
// (another program may have replaced the image by rename). Names for a
// drive not opened yet, which is opened by its name as it is now.
NameCheck DriveStillNamed(int drive);

// A read-only descriptor of the drive's device or image (opening the drive
// at its first use), for readers of its layout; NoFile when there is none.
// The caller closes it with DosClose.
FileHandle DriveReadOnlyTwin(int drive);

// Closes every drive opened so far (a new target, the end, tests).
void CloseDrives();

// Started with /R: every drive is opened for reading only, and a write gives
// WriteProtected. A drive opened the other way before is closed first.
void SetDrivesReadOnly(bool readOnly);

}  // namespace platform
