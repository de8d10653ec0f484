// The comparison target: a second file or block device, always read-only,
// compared sector by sector with the target. Ctrl-W swaps the two: the one
// shown is always the sector source's target, the other is held here, so
// everything that works on the target works on the one shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "sectors/sector_source.h"

namespace sectors {

// One side of a comparison: the fields of a target that differ between the two.
struct TargetSide {
  platform::FileHandle file = platform::NoFile;
  std::string name;         // upper-cased, as the screen shows it
  std::string nameAsGiven;  // as typed
  int64_t size = 0;         // bytes, when opened
  int64_t lastSector = -1;
  bool exactMultiple = true;
  bool beyondReach = false;
  int logicalBlock = SectorSize;  // bytes: a bad block marks its sectors
  BadSectorSet badSectors;        // while it is not shown
  bool operator==(const TargetSide&) const = default;
};

struct ComparisonState {
  bool Open = false;
  TargetSide Other;      // the side not shown
  bool Swapped = false;  // the comparison target is the one shown (Ctrl-W)
  bool operator==(const ComparisonState&) const = default;
};

extern ComparisonState Comparison;

enum class ComparisonOpen {
  Opened,
  NotFound,
  NotFileOrDisk,
  AccessDenied,
  SameAsTarget,
  DriveLetter
};

// Opens `name` read-only as the comparison target (a file or a block
// device; a drive letter is refused, as is any while the target is a
// drive: give its device or image). Refused
// when it is the target itself, by identity. The target stays as it is.
ComparisonOpen OpenComparisonByName(const std::string& name, uint16_t& dosCode);

// Closes it; the target it was compared with is shown again.
void CloseComparison();

// Ctrl-W: the other side becomes the one shown, at the same sector number.
void SwapComparison();

// Whether the target shown is the comparison target (read-only).
bool ComparisonShown();

// The other side's sector `sector` into buffer (512 bytes, zeros after what
// arrived); how many bytes belong to it (0 past its end). False when it
// could not be read. The other side is read as the shown one is: with the
// same attempts, a sector of its own bad-sector set not at all, and one it
// cannot read joins that set (so Ctrl-W shows it bad at once).
bool ReadOtherSector(int64_t sector, uint8_t* buffer, int& valid);

// Runs of the other side's sectors, settled as ReadSectorRun settles the
// shown side's (its bad-sector set in place of the shown one's).
int64_t ReadOtherRun(uint8_t* buffer, int64_t first, int64_t count);

// Whether the sector is in the other side's bad-sector set.
bool OtherSectorKnownBad(int64_t sector);

// The other side as the holes code sees it.
platform::FileHandle OtherFile();
int64_t OtherLastSector();

void ResetComparison();

}  // namespace sectors
