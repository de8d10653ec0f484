#include "sectors/sector_run.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/target_reads.h"
#include "sectors/bad_sectors.h"
#include "sectors/sector_source.h"

namespace sectors {

RunBuffer AllocateRunBuffer(int32_t sectors) {
  const size_t bytes = static_cast<size_t>(sectors) * SectorSize + RunTailBytes;
  RunBuffer buffer(static_cast<uint8_t*>(std::aligned_alloc(RunTailBytes, bytes)));
  if (buffer) std::memset(buffer.get(), 0, bytes);
  return buffer;
}

namespace {

// A device read direct is read in transfers of at most 64 KiB (a rescue
// tool's usual cluster): the rest of a transfer that fails on the medium is
// read sector by sector, so the smaller the transfer, the fewer good
// sectors are read one at a time beside a bad one.
constexpr int64_t DirectTransferSectors = 128;

bool TargetReadsDirect() {
  return DiskMode ? platform::DriveReadsDirect(DriveNumber) : platform::ReadsDirect(TargetFile);
}

// One transfer of `count` sectors from `first`: how many leading sectors
// arrived whole, and whether it failed on the medium (otherwise it ended at
// the end of the data, or failed in another way).
int64_t Transfer(uint8_t* buffer, int64_t first, int64_t count, bool& unreadable) {
  unreadable = false;
  const size_t bytes = static_cast<size_t>(count) * SectorSize;
  if (DiskMode) {
    // The old 16-bit disk form cannot address a run past sector 65535.
    if (platform::DosMajorVersion() < 4) return 0;
    const int64_t whole = platform::AbsoluteDiskReadRun(DriveNumber, first, count, buffer);
    // The run never passes the drive's end: a short one failed on the way.
    unreadable = whole < count;
    return whole;
  }
  size_t got = 0;
  const int error = platform::ReadTargetAt(TargetFile, first * SectorSize, buffer, bytes, got);
  unreadable = platform::ReadFaultFromErrno(error) == platform::ReadFault::Unreadable;
  // Whatever arrived before an error or the end of the file is the file's.
  return static_cast<int64_t>(got / SectorSize);
}

}  // namespace

int64_t ReadSectorRun(uint8_t* buffer, int64_t first, int64_t count) {
  // A run is one transfer into memory: never more than 32 bits of bytes.
  if (first < 0 || count <= 0 || count > INT32_MAX / SectorSize) return 0;
  const int64_t transferLimit = TargetReadsDirect() ? DirectTransferSectors : count;
  int64_t done = 0;
  // The sectors before this one are read one by one: the rest of a
  // transfer that failed on the medium.
  int64_t oneByOneUntil = 0;
  while (done < count) {
    const int64_t sector = first + done;
    uint8_t* bytes = buffer + static_cast<size_t>(done) * SectorSize;
    if (SectorKnownBad(sector)) {
      std::memset(bytes, 0, SectorSize);
      ++done;
      continue;
    }
    if (done >= oneByOneUntil) {
      const int64_t stretch = ReadableStretch(sector, std::min(count - done, transferLimit));
      bool unreadable = false;
      const int64_t whole = Transfer(bytes, sector, stretch, unreadable);
      if (whole < stretch && !unreadable) return done + whole;
      oneByOneUntil = done + stretch;
      done += whole;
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

int ReadLoneSector(int64_t sector, uint8_t* buffer) {
  // A sector of the bad-sector set is not read again.
  if (sector < 0 || SectorKnownBad(sector)) return -1;
  if (DiskMode)
    return platform::AbsoluteDiskReadRun(DriveNumber, sector, 1, buffer) ? SectorSize : -1;
  size_t got = 0;
  if (platform::ReadTargetAt(TargetFile, sector * SectorSize, buffer, SectorSize, got) != 0)
    return -1;
  return static_cast<int>(got);
}

}  // namespace sectors
