#include "sectors/sector_run.h"

#include <algorithm>
#include <cstring>

#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/target_reads.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"

namespace sectors {

RunBuffer AllocateRunBuffer() {
  constexpr size_t bytes = RunSectors * size_t{SectorSize} + RunTailBytes;
  RunBuffer buffer(static_cast<uint8_t*>(std::aligned_alloc(RunTailBytes, bytes)));
  if (buffer) std::memset(buffer.get(), 0, bytes);
  return buffer;
}

namespace {

// One transfer of `count` sectors from `first`: how many leading sectors
// arrived whole, and whether it failed on the medium (otherwise it ended at
// the end of the data, or failed in another way).
int32_t Transfer(uint8_t* buffer, int64_t first, int32_t count, bool& unreadable) {
  unreadable = false;
  const size_t bytes = static_cast<size_t>(count) * SectorSize;
  if (DiskMode) {
    // The old 16-bit disk form cannot address a run past sector 65535.
    if (platform::DosMajorVersion() < 4) return 0;
    const auto whole = static_cast<int32_t>(platform::AbsoluteDiskReadRun(
        DriveNumber, static_cast<uint32_t>(first), static_cast<uint32_t>(count), buffer));
    // The run never passes the drive's end: a short one failed on the way.
    unreadable = whole < count;
    return whole;
  }
  size_t got = 0;
  const int error = platform::ReadTargetAt(TargetFile, first * SectorSize, buffer, bytes, got);
  unreadable = platform::ReadFaultFromErrno(error) == platform::ReadFault::Unreadable;
  // Whatever arrived before an error or the end of the file is the file's.
  return static_cast<int32_t>(got / SectorSize);
}

}  // namespace

int32_t ReadSectorRun(uint8_t* buffer, int32_t first, int32_t count) {
  if (first < 0 || count <= 0) return 0;
  int32_t done = 0;
  // From the sector where a transfer failed on, sector by sector.
  bool oneByOne = false;
  while (done < count) {
    const int64_t sector = int64_t{first} + done;
    uint8_t* bytes = buffer + static_cast<size_t>(done) * SectorSize;
    if (SectorKnownBad(sector)) {
      std::memset(bytes, 0, SectorSize);
      ++done;
      continue;
    }
    if (!oneByOne) {
      const auto stretch = static_cast<int32_t>(ReadableStretch(sector, count - done));
      bool unreadable = false;
      const int32_t whole = Transfer(bytes, sector, stretch, unreadable);
      done += whole;
      if (whole == stretch) continue;
      if (!unreadable) return done;
      oneByOne = true;
      continue;
    }
    const platform::ReadFault fault = ReadSectorInto(sector, bytes, ReadRetries);
    if (fault != platform::ReadFault::None && fault != platform::ReadFault::Unreadable) return done;
    ++done;
    // A key stops the work after the sector in hand.
    if (platform::BiosKeyWaiting()) return done;
  }
  return done;
}

}  // namespace sectors
