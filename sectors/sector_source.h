// The sector source: a target (a file, a block device, or a drive letter)
// opened by name and seen as numbered 512-byte sectors, and the current
// sector read into SectorBuffer. Nothing here draws: a read tells its caller
// what happened, and the screen side of reading lives in view/.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "platform/target_reads.h"
#include "sectors/bad_sectors.h"

namespace sectors {

constexpr int SectorSize = 512;

// The highest sector number the program reaches: 2^40 sectors (512 TiB) in
// all, more than any disk sold holds, every number signed 64-bit.
constexpr int64_t HighestReachableSector = (int64_t{1} << 40) - 1;

// ReadOnly: it can be read but not written (and /R was not given);
// AccessDenied: it may not even be read; NotFileOrDisk: the name exists but
// is a directory, a character device, a FIFO...
enum class OpenResult { Opened, ReadOnly, AccessDenied, NotFound, NotFileOrDisk, InvalidDrive };

struct SectorSourceState {
  int64_t CurrentSector = 0;
  int64_t LastSector = 0;  // the highest sector number, not a count; -1 for an empty target
  std::array<uint8_t, SectorSize> SectorBuffer{};
  uint16_t ValidBytes = SectorSize;  // leading bytes of SectorBuffer that belong to the target
  bool DiskMode = false;             // a drive, read and written by absolute sector number
  int16_t DriveNumber = 0;           // 0 = A:
  bool ExactMultiple = false;        // the size is a whole number of sectors
  uint16_t DiskError = 0;            // the last absolute read or write: 0, or the error word
  platform::FileHandle TargetFile = platform::NoFile;
  std::string TargetName;  // as opened, upper-cased: what the screen shows
  // The name as it was given, in the case typed: what reaches the file
  // system, and what the start-up prompt offers again.
  std::string TargetNameAsGiven;
  int64_t TargetSize = 0;  // a file target's size in bytes when it was opened
  // The absolute name the open file target was reached by, to tell later
  // whether that name still names it (possibly longer than the system
  // takes in one call); empty when it could not be told.
  platform::WatchedName TargetWatch;
  // What the target held at CurrentSector when it was last read (or
  // written): a write compares the target's present bytes with it, so bytes
  // another program changed meanwhile are never put back unasked.
  std::array<uint8_t, SectorSize> SectorAsRead{};
  // The target has more sectors than the program reaches:
  // LastSector stops at HighestReachableSector and the user is told once.
  bool SectorsBeyondReach = false;
  // Started with /R: every target is opened for reading only and nothing is
  // ever written to it, so evidence and read-only media can be looked at.
  bool ReadOnlyTargets = false;
  bool operator==(const SectorSourceState&) const = default;
  // The current sector could not be read: SectorBuffer holds zeros that are
  // not the target's, and the screen shows a mark in place of its bytes.
  bool Unreadable = false;
  // Further attempts of an unreadable sector (DEXLON_RETRIES, read when a
  // target opens).
  int ReadRetries = 1;
  // The device's logical block in bytes: 512, or e.g. 4096 for a drive
  // whose every block is shown as 8 sectors.
  int LogicalBlock = SectorSize;
};

extern SectorSourceState SectorSource;

inline int64_t& CurrentSector = SectorSource.CurrentSector;
inline int64_t& LastSector = SectorSource.LastSector;
inline std::array<uint8_t, SectorSize>& SectorBuffer = SectorSource.SectorBuffer;
inline uint16_t& ValidBytes = SectorSource.ValidBytes;
inline bool& DiskMode = SectorSource.DiskMode;
inline int16_t& DriveNumber = SectorSource.DriveNumber;
inline bool& ExactMultiple = SectorSource.ExactMultiple;
inline uint16_t& DiskError = SectorSource.DiskError;
inline platform::FileHandle& TargetFile = SectorSource.TargetFile;
inline std::string& TargetName = SectorSource.TargetName;
inline std::string& TargetNameAsGiven = SectorSource.TargetNameAsGiven;
inline int64_t& TargetSize = SectorSource.TargetSize;
inline platform::WatchedName& TargetWatch = SectorSource.TargetWatch;
inline std::string& TargetPath = SectorSource.TargetWatch.path;
inline std::array<uint8_t, SectorSize>& SectorAsRead = SectorSource.SectorAsRead;
inline bool& SectorsBeyondReach = SectorSource.SectorsBeyondReach;
inline bool& ReadOnlyTargets = SectorSource.ReadOnlyTargets;
inline bool& Unreadable = SectorSource.Unreadable;
inline int& ReadRetries = SectorSource.ReadRetries;
inline int& LogicalBlock = SectorSource.LogicalBlock;

// The most further attempts DEXLON_RETRIES may ask for.
constexpr int MostReadRetries = 100;

// Opens the file or drive that name names. Shows nothing; after a failure no
// target is open. A file is opened under the name as given (the case the
// user typed); TargetName is the upper-cased name.
OpenResult OpenTargetByName(const std::string& name);

// Closes the target file, if a file target is open.
void CloseTarget();

// Which file the open target is: the file, or the drive's device or image.
// Unknown when no target is open.
platform::FileIdentity TargetIdentity();

// Whether a target is open now.
bool TargetOpen();

// One logical sector of a drive; the 16-bit error word (0 = success).
// Count is 1 in every call of the program.
uint16_t AbsoluteRead(uint8_t* buffer, int drive, int count, int64_t sector);
uint16_t AbsoluteWrite(const uint8_t* buffer, int drive, int count, int64_t sector);

// What a read of the current sector did.
enum class ReadStatus { Ok, SeekFailed, ReadFailed };
struct SectorRead {
  ReadStatus status = ReadStatus::Ok;
  uint32_t bytesRead = 0;  // how many bytes of the target arrived
  // Why a read failed: the sector is unreadable (it is in the bad-sector
  // set now, or was already and was not read again), the drive is gone, or
  // something else.
  platform::ReadFault fault = platform::ReadFault::None;
  bool known = false;  // a sector of the set: nothing was read
};

// Clear SectorBuffer and read CurrentSector into it, from the file or the
// drive. ValidBytes follows what the read really returned: a file that
// shrank since it was opened shows no invented bytes past its real end.
// After a failed read the buffer holds zeros where nothing arrived. A drive
// read leaves its error word in DiskError. An unreadable sector is tried
// ReadRetries more times (a key stops the attempts after the one in hand),
// then joins the bad-sector set (with the rest of its logical block); a
// sector already in the set is not read at all. Unreadable follows.
SectorRead ReadFileSector();
SectorRead ReadDiskSector();
SectorRead ReadSectorData();  // the file's or the drive's, as DiskMode says

// SectorBuffer is what the target holds at CurrentSector now: just read
// from a run of sectors, or just written.
void RememberSectorAsRead();

// Whether the target's name still names the open file or the drive's
// device or image (another program may have replaced it by rename), or
// why that cannot be told.
platform::NameCheck TargetStillNamed();

// The one move to another sector: CurrentSector becomes `sector` and it is
// read as ReadSectorData reads. Only this unit assigns CurrentSector (the
// layering test checks it).
SectorRead ReadSectorAt(int64_t sector);

// A sector that a run brought whole (sector_run.h) becomes the current one,
// as a read of it would make it.
void TakeSectorFromRun(int64_t sector, const uint8_t* bytes);

// Start-up, before the first target: sector 0 of no target, no names, file
// mode, and whether every target is opened for reading only (/R).
void StartWithoutTarget(bool readOnlyTargets);
// Reads one sector into `buffer` with up to `attempts` reads, the bad-sector
// set kept as ReadSectorData keeps it (a sector in it is not read); leaves
// the current sector alone. A sector that does not arrive whole (the end of
// the data) is Other.
platform::ReadFault ReadSectorInto(int64_t sector, uint8_t* buffer, int attempts);
// As ReadSectorInto, but a sector that ends early (the end of a file) is
// no fault: `arrived` counts the bytes that came (0 on a fault).
platform::ReadFault ReadSectorPart(int64_t sector, uint8_t* buffer, int attempts, int& arrived);

// The sectors of the logical block that holds `sector`: a device with
// blocks of 4096 bytes reads or fails all eight together.
BadSectorRange BlockOf(int64_t sector);

// The user asks for CurrentSector again: it leaves the bad-sector set and
// is read (and joins it again if it still fails).
SectorRead RetryCurrentSector();

// CurrentSector was written: the drive took the bytes (a write is how it
// remaps a sector it could not read), so it leaves the bad-sector set and
// shows what it holds now.
void NoteSectorWritten();

// DEXLON_RETRIES as a count of further attempts: the default 1 when unset
// or not a number, at most MostReadRetries.
int ReadRetriesSetting();

// Puts the sector source back to its start values, closing the target (tests).
void ResetSectors();

}  // namespace sectors
