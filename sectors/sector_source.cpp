#include "sectors/sector_source.h"

#include <algorithm>
#include <cstring>

#include "platform/claimed_files.h"
#include "platform/dos_errors.h"
#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/state_files.h"
#include "platform/system.h"
#include "platform/upper_case.h"
#include "sectors/bad_sector_map.h"
#include "sectors/bad_sectors.h"
#include "sectors/boot_sector.h"
#include "sectors/comparison.h"
#include "sectors/holes.h"

namespace sectors {

SectorSourceState SectorSource;

namespace {

// The highest sector number of a target of `count` sectors, as far as the
// program's sector numbers reach.
int64_t LastSectorOf(uint64_t count) {
  SectorsBeyondReach = count > static_cast<uint64_t>(HighestReachableSector) + 1;
  if (SectorsBeyondReach) return HighestReachableSector;
  return static_cast<int64_t>(count) - 1;
}

OpenResult OpenDrive() {
  DiskMode = true;
  DriveNumber = static_cast<int16_t>(static_cast<uint8_t>(TargetName[0]) - 'A');
  bool letter = DriveNumber >= 0 && DriveNumber <= 25;
  DiskError = 0;
  platform::SetDrivesReadOnly(ReadOnlyTargets);
  if (letter && !platform::DriveKnown(DriveNumber)) DriveNumber = -1;
  if (letter && DriveNumber >= 0) DiskError = AbsoluteRead(SectorBuffer.data(), DriveNumber, 1, 0);
  if (!letter || DriveNumber == -1 || DiskError != 0) {
    DiskMode = false;
    TargetName.clear();
    TargetNameAsGiven.clear();
    return OpenResult::InvalidDrive;
  }
  uint64_t total = UsableSectorTotal(SectorBuffer.data(), platform::DosMajorVersion() >= 4,
                                     platform::DriveSectorCount(DriveNumber));
  LastSector = LastSectorOf(total);
  ExactMultiple = true;
  LogicalBlock = platform::DriveLogicalBlockSize(DriveNumber);
  return OpenResult::Opened;
}

// A refused open: "Read-Only" only for a file the user may read, since
// opened with /R it would show; else the access itself is denied.
OpenResult AccessDeniedResult(const std::string& name) {
  if (ReadOnlyTargets) return OpenResult::AccessDenied;
  platform::FileHandle probe = platform::NoFile;
  uint16_t code = platform::DosOpenTarget(name, probe, platform::AccessMode::Read);
  if (code != platform::dos::Ok) return OpenResult::AccessDenied;
  platform::DosClose(probe);
  return OpenResult::ReadOnly;
}

OpenResult OpenFile(const std::string& name) {
  platform::FileHandle handle = platform::NoFile;
  uint16_t code = platform::DosOpenTarget(
      name, handle, ReadOnlyTargets ? platform::AccessMode::Read : platform::AccessMode::ReadWrite);
  if (code == platform::dos::AccessDenied) return AccessDeniedResult(name);
  if (code == platform::dos::InvalidFormat) return OpenResult::NotFileOrDisk;
  if (code != platform::dos::Ok) return OpenResult::NotFound;
  int64_t size = 0;
  if (platform::DosFileSize(handle, size) != platform::dos::Ok || size < 0) {
    platform::DosClose(handle);
    return OpenResult::NotFound;
  }
  TargetFile = handle;
  TargetWatch = platform::WatchName(handle, name);
  TargetSize = size;
  ExactMultiple = size % SectorSize == 0;
  // Sectors 0 to size div 512, less the last when it would be empty.
  LastSector = LastSectorOf(static_cast<uint64_t>(size / SectorSize + (ExactMultiple ? 0 : 1)));
  LogicalBlock = platform::LogicalBlockSize(handle);
  return OpenResult::Opened;
}

// How many bytes of the current sector belong to the target by the size
// seen at opening: what a failed read leaves shown as zeros.
uint16_t BytesByOpeningSize() {
  // A target cut short at the highest reachable sector has more bytes beyond.
  if (CurrentSector == LastSector && !ExactMultiple && !SectorsBeyondReach)
    return static_cast<uint16_t>(TargetSize % SectorSize);
  return SectorSize;
}

// One attempt at a sector's bytes.
struct Attempt {
  platform::ReadFault fault = platform::ReadFault::None;
  uint32_t got = 0;
  uint16_t diskError = 0;
};

Attempt AttemptFile(int64_t sector, uint8_t* buffer) {
  size_t got = 0;
  const int error =
      platform::ReadTargetAt(TargetFile, sector * SectorSize, buffer, SectorSize, got);
  return {platform::ReadFaultFromErrno(error), static_cast<uint32_t>(got), 0};
}

Attempt AttemptDisk(int64_t sector, uint8_t* buffer) {
  const uint16_t error = AbsoluteRead(buffer, DriveNumber, 1, sector);
  return {platform::ReadFaultOfDiskError(error), error == 0 ? SectorSize : 0u, error};
}

// Up to `attempts` reads while the sector is unreadable; a key waiting ends
// them after the one in hand (it stays queued for whoever reads next). An
// unreadable sector joins the set, with the rest of its logical block.
Attempt AttemptRepeatedly(int64_t sector, uint8_t* buffer, int attempts, bool disk) {
  for (int made = 1;; ++made) {
    std::fill(buffer, buffer + SectorSize, 0);
    Attempt a = disk ? AttemptDisk(sector, buffer) : AttemptFile(sector, buffer);
    if (a.fault == platform::ReadFault::Unreadable &&
        (made >= attempts || platform::BiosKeyWaiting())) {
      const BadSectorRange block = BlockOf(sector);
      MarkSectorsBad(block.first, block.last);
      std::fill(buffer, buffer + SectorSize, 0);
    }
    if (a.fault != platform::ReadFault::Unreadable || made >= attempts ||
        platform::BiosKeyWaiting())
      return a;
  }
}

SectorRead ReadWithAttempts(int attempts, bool disk) {
  // Whatever the read leaves in the buffer is the sector as read: a write
  // compares the target's bytes then with it.
  struct Remember {
    ~Remember() { RememberSectorAsRead(); }
  } remember;
  SectorBuffer.fill(0);
  SectorRead read;
  Unreadable = false;
  ValidBytes = disk ? SectorSize : BytesByOpeningSize();
  if (CurrentSector < 0) {
    read.status = ReadStatus::SeekFailed;
    return read;
  }
  Attempt a;
  if (SectorKnownBad(CurrentSector)) {
    read.known = true;
    a.fault = platform::ReadFault::Unreadable;
    a.diskError = platform::diskerror::DataError;
  } else {
    a = AttemptRepeatedly(CurrentSector, SectorBuffer.data(), attempts, disk);
  }
  read.fault = a.fault;
  if (disk) DiskError = a.diskError;
  Unreadable = a.fault == platform::ReadFault::Unreadable;
  if (a.fault != platform::ReadFault::None) {
    read.status = ReadStatus::ReadFailed;
    if (!disk) read.bytesRead = a.got;
    return read;
  }
  read.bytesRead = a.got;
  // What arrived is what the target holds now; a file that grew since it was
  // opened shows its new bytes, one that shrank no bytes it lost.
  if (!disk) ValidBytes = static_cast<uint16_t>(a.got);
  return read;
}

}  // namespace

int ReadRetriesSetting() {
  const std::optional<std::string> text = platform::GetEnvironment("DEXLON_RETRIES");
  if (!text || text->empty() || text->size() > 3) return 1;
  int n = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') return 1;
    n = n * 10 + (c - '0');
  }
  return std::min(n, MostReadRetries);
}

bool TargetOpen() {
  return DiskMode || TargetFile != platform::NoFile;
}

namespace {

OpenResult Claimed(OpenResult result) {
  if (result == OpenResult::Opened)
    platform::ClaimFile(platform::FileRole::Target, TargetIdentity());
  return result;
}

}  // namespace

OpenResult OpenTargetByName(const std::string& name) {
  // The start-up prompt passes in TargetNameAsGiven itself: copy it before
  // the fields are set anew.
  const std::string asGiven = name;
  CurrentSector = 0;
  DiskMode = false;
  SectorsBeyondReach = false;
  TargetSize = 0;
  TargetWatch = {};
  Unreadable = false;
  LogicalBlock = SectorSize;
  ReadRetries = ReadRetriesSetting();
  // The set, and the map it came from, belong to the target they were
  // found on.
  ClearBadSectors();
  MarkBadSectorsSaved();
  ResetBadSectorMap();
  TargetNameAsGiven = asGiven;
  TargetName = platform::UpperCased(asGiven);
  if (TargetName.size() == 2 && TargetName[1] == ':') return Claimed(OpenDrive());
  return Claimed(OpenFile(asGiven));
}

platform::FileIdentity TargetIdentity() {
  if (DiskMode) return platform::DriveIdentity(DriveNumber);
  return platform::IdentityOfHandle(TargetFile);
}

void CloseTarget() {
  platform::ReleaseFile(platform::FileRole::Target);
  // A comparison is with this target: it ends with it.
  CloseComparison();
  ForgetExtents();
  if (TargetFile != platform::NoFile) {
    platform::DosClose(TargetFile);
    TargetFile = platform::NoFile;
  }
  // A drive holds no handle of the program's; its device or image is let go,
  // and no target is open afterwards (F5 then asks for the next one).
  if (DiskMode) platform::CloseDrives();
  DiskMode = false;
}

uint16_t AbsoluteRead(uint8_t* buffer, int drive, int count, int64_t sector) {
  // Before DOS 4 the sector number travelled in 16 bits.
  if (platform::DosMajorVersion() < 4) sector &= 0xFFFF;
  for (int i = 0; i < count; ++i) {
    uint16_t error = platform::AbsoluteDiskRead(drive, sector + i, buffer + i * SectorSize);
    if (error != 0) return error;
  }
  return 0;
}

uint16_t AbsoluteWrite(const uint8_t* buffer, int drive, int count, int64_t sector) {
  if (platform::DosMajorVersion() < 4) sector &= 0xFFFF;
  for (int i = 0; i < count; ++i) {
    uint16_t error = platform::AbsoluteDiskWrite(drive, sector + i, buffer + i * SectorSize);
    if (error != 0) return error;
  }
  return 0;
}

SectorRead ReadFileSector() {
  return ReadWithAttempts(1 + ReadRetries, false);
}

SectorRead ReadDiskSector() {
  return ReadWithAttempts(1 + ReadRetries, true);
}

platform::ReadFault ReadSectorInto(int64_t sector, uint8_t* buffer, int attempts) {
  int arrived = 0;
  const platform::ReadFault fault = ReadSectorPart(sector, buffer, attempts, arrived);
  if (fault == platform::ReadFault::None && arrived < SectorSize) return platform::ReadFault::Other;
  return fault;
}

platform::ReadFault ReadSectorPart(int64_t sector, uint8_t* buffer, int attempts, int& arrived) {
  arrived = 0;
  if (SectorKnownBad(sector)) {
    std::fill(buffer, buffer + SectorSize, 0);
    return platform::ReadFault::Unreadable;
  }
  const Attempt a = AttemptRepeatedly(sector, buffer, std::max(attempts, 1), DiskMode);
  if (a.fault == platform::ReadFault::None) arrived = static_cast<int>(a.got);
  return a.fault;
}

BadSectorRange BlockOf(int64_t sector) {
  const int64_t perBlock = std::max(1, LogicalBlock / SectorSize);
  const int64_t first = sector / perBlock * perBlock;
  return {first, std::min<int64_t>(first + perBlock - 1, std::max<int64_t>(LastSector, sector))};
}

void NoteSectorWritten() {
  MarkSectorGood(CurrentSector);
  Unreadable = false;
}

SectorRead RetryCurrentSector() {
  const BadSectorRange block = BlockOf(CurrentSector);
  for (int64_t s = block.first; s <= block.last; ++s) MarkSectorGood(s);
  return ReadSectorData();
}

SectorRead ReadSectorData() {
  return ReadWithAttempts(1 + ReadRetries, DiskMode);
}

void RememberSectorAsRead() {
  SectorAsRead = SectorBuffer;
}

platform::NameCheck TargetStillNamed() {
  if (DiskMode) return platform::DriveStillNamed(DriveNumber);
  return platform::CheckName(TargetWatch, TargetFile);
}

SectorRead ReadSectorAt(int64_t sector) {
  CurrentSector = sector;
  return ReadSectorData();
}

void TakeSectorFromRun(int64_t sector, const uint8_t* bytes) {
  CurrentSector = sector;
  Unreadable = false;
  std::memcpy(SectorBuffer.data(), bytes, SectorSize);
  ValidBytes = SectorSize;
  RememberSectorAsRead();
  if (DiskMode) DiskError = 0;
}

void StartWithoutTarget(bool readOnlyTargets) {
  CurrentSector = 0;
  TargetName.clear();
  TargetNameAsGiven.clear();
  DiskMode = false;
  ReadOnlyTargets = readOnlyTargets;
}

void ResetSectors() {
  CloseTarget();
  ResetHoles();
  ResetComparison();
  SectorSource = {};
  ResetBadSectors();
  ResetBadSectorMap();
}

}  // namespace sectors
