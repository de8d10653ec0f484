#include "sectors/sector_source.h"

#include "platform/claimed_files.h"
#include "platform/dos_errors.h"
#include "platform/drives.h"
#include "platform/state_files.h"
#include "platform/system.h"
#include "platform/upper_case.h"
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
  TargetPath = platform::PathOfHandle(handle);
  TargetSize = size;
  ExactMultiple = size % SectorSize == 0;
  // Sectors 0 to size div 512, less the last when it would be empty.
  LastSector = LastSectorOf(static_cast<uint64_t>(size / SectorSize + (ExactMultiple ? 0 : 1)));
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

}  // namespace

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
  TargetPath.clear();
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
  SectorBuffer.fill(0);
  SectorRead read;
  ValidBytes = BytesByOpeningSize();
  uint16_t code = platform::DosSeek(TargetFile, CurrentSector * SectorSize);
  if (code != platform::dos::Ok && code != platform::dos::ShortRead) {
    read.status = ReadStatus::SeekFailed;
    return read;
  }
  code = platform::DosRead(TargetFile, SectorBuffer.data(), SectorSize, read.bytesRead);
  if (code != platform::dos::Ok && code != platform::dos::ShortRead) {
    read.status = ReadStatus::ReadFailed;
    return read;
  }
  // What arrived is what the target holds now; a file that grew since it was
  // opened shows its new bytes, one that shrank no bytes it lost.
  ValidBytes = static_cast<uint16_t>(read.bytesRead);
  RememberSectorAsRead();
  return read;
}

SectorRead ReadDiskSector() {
  SectorBuffer.fill(0);
  SectorRead read;
  DiskError = AbsoluteRead(SectorBuffer.data(), DriveNumber, 1, CurrentSector);
  ValidBytes = SectorSize;
  if (DiskError != 0)
    read.status = ReadStatus::ReadFailed;
  else
    read.bytesRead = SectorSize;
  RememberSectorAsRead();
  return read;
}

SectorRead ReadSectorData() {
  return DiskMode ? ReadDiskSector() : ReadFileSector();
}

void RememberSectorAsRead() {
  SectorAsRead = SectorBuffer;
}

bool TargetStillNamed() {
  if (DiskMode) return platform::DriveStillNamed(DriveNumber);
  return TargetPath.empty() || platform::NameStillNames(TargetPath, TargetFile);
}

void ResetSectors() {
  CloseTarget();
  ResetHoles();
  ResetComparison();
  SectorSource = {};
}

}  // namespace sectors
