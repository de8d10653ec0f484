#include "sectors/sector_source.h"

#include "config/colour_scheme.h"
#include "platform/dos_errors.h"
#include "platform/drives.h"
#include "platform/system.h"
#include "platform/upper_case.h"
#include "sectors/boot_sector.h"
#include "ui/screen.h"
#include "view/feedback.h"
#include "view/sector_view.h"
#include "view/status_line.h"

namespace sectors {

int32_t CurrentSector = 0;
int32_t LastSector = 0;
std::array<uint8_t, SectorSize> SectorBuffer{};
uint16_t ValidBytes = SectorSize;
bool DiskMode = false;
int16_t DriveNumber = 0;
bool ExactMultiple = false;
uint16_t DiskError = 0;
platform::FileHandle TargetFile = platform::NoFile;
std::string TargetName;
int64_t TargetSize = 0;
bool SectorsBeyondReach = false;

namespace {

// The highest sector number of a target of `count` sectors, as far as the
// signed 32-bit sector numbers reach.
int32_t LastSectorOf(uint64_t count) {
  SectorsBeyondReach = count > static_cast<uint64_t>(HighestReachableSector) + 1;
  if (SectorsBeyondReach) return HighestReachableSector;
  return static_cast<int32_t>(static_cast<int64_t>(count) - 1);
}

// Where a read error is shown: the mode field, blinking in role 1 (the blink
// bit of role 1 inverted).
void ShowReadFailure(const char* text, int seconds) {
  ui::WriteAt(2, 64, static_cast<uint8_t>((config::RoleAttr(config::RoleFilename) + 128) % 256),
              text);
  ui::PauseSeconds(seconds);
}

OpenResult OpenDrive() {
  DiskMode = true;
  DriveNumber = static_cast<int16_t>(static_cast<uint8_t>(TargetName[0]) - 'A');
  bool letter = DriveNumber >= 0 && DriveNumber <= 25;
  DiskError = 0;
  if (letter && !platform::DriveKnown(DriveNumber)) DriveNumber = -1;
  if (letter && DriveNumber >= 0) DiskError = AbsoluteRead(SectorBuffer.data(), DriveNumber, 1, 0);
  if (!letter || DriveNumber == -1 || DiskError != 0) {
    DiskMode = false;
    TargetName.clear();
    return OpenResult::InvalidDrive;
  }
  uint64_t total = UsableSectorTotal(SectorBuffer.data(), platform::DosMajorVersion() >= 4,
                                     platform::DriveSectorCount(DriveNumber));
  LastSector = LastSectorOf(total);
  ExactMultiple = true;
  return OpenResult::Opened;
}

OpenResult OpenFile(const std::string& name) {
  platform::FileHandle handle = platform::NoFile;
  uint16_t code = platform::DosOpenTarget(name, handle);
  if (code == platform::dos::AccessDenied) return OpenResult::ReadOnly;
  if (code != platform::dos::Ok) return OpenResult::NotFound;
  int64_t size = 0;
  if (platform::DosFileSize(handle, size) != platform::dos::Ok || size < 0) {
    platform::DosClose(handle);
    return OpenResult::NotFound;
  }
  TargetFile = handle;
  TargetSize = size;
  ExactMultiple = size % SectorSize == 0;
  // Sectors 0 to size div 512, less the last when it would be empty.
  LastSector = LastSectorOf(static_cast<uint64_t>(size / SectorSize + (ExactMultiple ? 0 : 1)));
  return OpenResult::Opened;
}

}  // namespace

bool TargetOpen() {
  return DiskMode || TargetFile != platform::NoFile;
}

OpenResult OpenTargetByName(const std::string& name) {
  // The start-up prompt edits TargetName itself and passes it in: keep the
  // name as typed before TargetName becomes its upper-cased form.
  const std::string asGiven = name;
  CurrentSector = 0;
  DiskMode = false;
  SectorsBeyondReach = false;
  TargetSize = 0;
  TargetName = platform::UpperCased(asGiven);
  if (TargetName.size() == 2 && TargetName[1] == ':') return OpenDrive();
  return OpenFile(asGiven);
}

void CloseTarget() {
  if (TargetFile != platform::NoFile) {
    platform::DosClose(TargetFile);
    TargetFile = platform::NoFile;
  }
  // A drive holds no handle of the program's; its device or image is let go,
  // and no target is open afterwards (F5 then asks for the next one).
  if (DiskMode) platform::CloseDrives();
  DiskMode = false;
}

uint16_t AbsoluteRead(uint8_t* buffer, int drive, int count, uint32_t sector) {
  // Before DOS 4 the sector number travelled in 16 bits.
  if (platform::DosMajorVersion() < 4) sector &= 0xFFFF;
  for (int i = 0; i < count; ++i) {
    uint16_t error = platform::AbsoluteDiskRead(drive, sector + static_cast<uint32_t>(i),
                                                buffer + i * SectorSize);
    if (error != 0) return error;
  }
  return 0;
}

uint16_t AbsoluteWrite(const uint8_t* buffer, int drive, int count, uint32_t sector) {
  if (platform::DosMajorVersion() < 4) sector &= 0xFFFF;
  for (int i = 0; i < count; ++i) {
    uint16_t error = platform::AbsoluteDiskWrite(drive, sector + static_cast<uint32_t>(i),
                                                 buffer + i * SectorSize);
    if (error != 0) return error;
  }
  return 0;
}

void ReadFileSector() {
  uint16_t code = platform::DosSeek(TargetFile, static_cast<int64_t>(CurrentSector) * SectorSize);
  if (code != platform::dos::Ok && code != platform::dos::ShortRead) {
    ShowReadFailure("Seek Error!", 2);
  } else {
    uint32_t got = 0;
    code = platform::DosRead(TargetFile, SectorBuffer.data(), SectorSize, got);
    if (code != platform::dos::Ok && code != platform::dos::ShortRead)
      ShowReadFailure("Read Error!", 3);
  }
  ValidBytes = SectorSize;
  // A target cut short at the highest reachable sector has more bytes beyond.
  if (CurrentSector == LastSector && !ExactMultiple && !SectorsBeyondReach)
    ValidBytes = static_cast<uint16_t>(TargetSize % SectorSize);
}

void ReadDiskSector() {
  DiskError =
      AbsoluteRead(SectorBuffer.data(), DriveNumber, 1, static_cast<uint32_t>(CurrentSector));
  if (DiskError != 0) ShowReadFailure("Read Error!", 3);
  ValidBytes = SectorSize;
}

void ReadCurrentSector() {
  SectorBuffer.fill(0);
  if (DiskMode)
    ReadDiskSector();
  else
    ReadFileSector();
  view::DrawStatusLine();
}

namespace {

void MoveTo(int32_t sector) {
  CurrentSector = sector;
  ReadCurrentSector();
  view::DrawSector();
}

}  // namespace

// The comparisons also cover an empty target (LastSector -1 while
// CurrentSector is 0): every move clicks, and nothing is read at a negative
// position.
void GoFirstSector() {
  if (CurrentSector <= 0)
    view::Click();
  else
    MoveTo(0);
}

void GoLastSector() {
  if (CurrentSector >= LastSector)
    view::Click();
  else
    MoveTo(LastSector);
}

void GoNextSector() {
  if (CurrentSector >= LastSector)
    view::Click();
  else
    MoveTo(CurrentSector + 1);
}

void GoPreviousSector() {
  if (CurrentSector <= 0)
    view::Click();
  else
    MoveTo(CurrentSector - 1);
}

void ResetSectors() {
  CloseTarget();
  CurrentSector = 0;
  LastSector = 0;
  SectorBuffer.fill(0);
  ValidBytes = SectorSize;
  DiskMode = false;
  DriveNumber = 0;
  ExactMultiple = false;
  DiskError = 0;
  TargetName.clear();
  TargetSize = 0;
  SectorsBeyondReach = false;
}

}  // namespace sectors
