#include "sectors/comparison.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/dos_errors.h"
#include "platform/target_reads.h"
#include "platform/upper_case.h"
#include "sectors/bad_sectors.h"
#include "sectors/holes.h"
#include "sectors/sector_run.h"

namespace sectors {

ComparisonState Comparison;

namespace {

// The target's own fields as a side, and back.
TargetSide ShownSide() {
  TargetSide side;
  side.file = TargetFile;
  side.name = TargetName;
  side.nameAsGiven = TargetNameAsGiven;
  side.size = TargetSize;
  side.lastSector = LastSector;
  side.exactMultiple = ExactMultiple;
  side.beyondReach = SectorsBeyondReach;
  side.logicalBlock = LogicalBlock;
  return side;
}

void ShowSide(const TargetSide& side) {
  TargetFile = side.file;
  TargetName = side.name;
  TargetNameAsGiven = side.nameAsGiven;
  TargetSize = side.size;
  LastSector = side.lastSector;
  ExactMultiple = side.exactMultiple;
  SectorsBeyondReach = side.beyondReach;
  LogicalBlock = side.logicalBlock;
}

// The side aside takes the shown one's place, with its bad sectors, and the
// shown one goes aside; twice, and all is as it was.
void TradeSides() {
  TargetSide shown = ShownSide();
  ShowSide(Comparison.Other);
  SwapBadSectors(Comparison.Other.badSectors);
  shown.badSectors = std::move(Comparison.Other.badSectors);
  Comparison.Other = std::move(shown);
}

// While it lives, the side aside is read as the shown one is: its sectors
// of its set are not read, and the ones it finds unreadable join that set.
struct OtherSideInForce {
  OtherSideInForce() { TradeSides(); }
  ~OtherSideInForce() { TradeSides(); }
  OtherSideInForce(const OtherSideInForce&) = delete;
  OtherSideInForce& operator=(const OtherSideInForce&) = delete;
};

bool IsDriveLetter(const std::string& name) {
  return name.size() == 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

}  // namespace

ComparisonOpen OpenComparisonByName(const std::string& name, uint16_t& dosCode) {
  dosCode = platform::dos::Ok;
  // A drive is read by its logical sector numbers, not as a file: its
  // device or image is compared instead.
  if (IsDriveLetter(name) || DiskMode) return ComparisonOpen::DriveLetter;
  platform::FileHandle handle = platform::NoFile;
  dosCode = platform::DosOpenTarget(name, handle, platform::AccessMode::Read);
  if (dosCode == platform::dos::AccessDenied) return ComparisonOpen::AccessDenied;
  if (dosCode == platform::dos::InvalidFormat) return ComparisonOpen::NotFileOrDisk;
  if (dosCode != platform::dos::Ok) return ComparisonOpen::NotFound;
  if (platform::SameFile(platform::IdentityOfHandle(handle), TargetIdentity())) {
    platform::DosClose(handle);
    return ComparisonOpen::SameAsTarget;
  }
  int64_t size = 0;
  if (platform::DosFileSize(handle, size) != platform::dos::Ok || size < 0) {
    platform::DosClose(handle);
    return ComparisonOpen::NotFound;
  }
  CloseComparison();
  TargetSide side;
  side.file = handle;
  side.nameAsGiven = name;
  side.name = platform::UpperCased(name);
  side.size = size;
  side.exactMultiple = size % SectorSize == 0;
  const int64_t count = size / SectorSize + (side.exactMultiple ? 0 : 1);
  side.beyondReach = count > int64_t{HighestReachableSector} + 1;
  side.lastSector = side.beyondReach ? int64_t{HighestReachableSector} : count - 1;
  side.logicalBlock = platform::LogicalBlockSize(handle);
  Comparison.Other = side;
  Comparison.Open = true;
  Comparison.Swapped = false;
  return ComparisonOpen::Opened;
}

void CloseComparison() {
  if (!Comparison.Open) return;
  // The target the user opened is shown again before the other is closed.
  if (Comparison.Swapped) SwapComparison();
  if (Comparison.Other.file != platform::NoFile) platform::DosClose(Comparison.Other.file);
  ForgetExtents();
  Comparison = {};
}

void SwapComparison() {
  if (!Comparison.Open) return;
  // A sector unreadable on one side says nothing of the other: each side's
  // bad sectors go with it.
  TradeSides();
  Comparison.Swapped = !Comparison.Swapped;
  // A sector number past the end of the side now shown stops at its end.
  if (CurrentSector > LastSector) CurrentSector = std::max<int64_t>(LastSector, 0);
}

bool ComparisonShown() {
  return Comparison.Open && Comparison.Swapped;
}

bool ReadOtherSector(int64_t sector, uint8_t* buffer, int& valid) {
  std::memset(buffer, 0, SectorSize);
  valid = 0;
  if (sector < 0 || sector > Comparison.Other.lastSector) return true;
  const OtherSideInForce other;
  int arrived = 0;
  if (ReadSectorPart(sector, buffer, 1 + ReadRetries, arrived) != platform::ReadFault::None)
    return false;
  valid = arrived;
  return true;
}

int64_t ReadOtherRun(uint8_t* buffer, int64_t first, int64_t count) {
  const OtherSideInForce other;
  return ReadSectorRun(buffer, first, count);
}

bool OtherSectorKnownBad(int64_t sector) {
  return SetHolds(Comparison.Other.badSectors, sector);
}

platform::FileHandle OtherFile() {
  return Comparison.Other.file;
}

int64_t OtherLastSector() {
  return Comparison.Other.lastSector;
}

void ResetComparison() {
  CloseComparison();
  Comparison = {};
}

}  // namespace sectors
