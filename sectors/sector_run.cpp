#include "sectors/sector_run.h"

#include <cstdint>
#include <cstring>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/system.h"
#include "sectors/sector_source.h"

namespace sectors {

RunBuffer AllocateRunBuffer() {
  constexpr size_t bytes = RunSectors * size_t{SectorSize} + RunTailBytes;
  RunBuffer buffer(static_cast<uint8_t*>(std::aligned_alloc(RunTailBytes, bytes)));
  if (buffer) std::memset(buffer.get(), 0, bytes);
  return buffer;
}

int64_t ReadSectorRun(uint8_t* buffer, int64_t first, int64_t count) {
  // A run is one transfer into memory: never more than 32 bits of bytes.
  if (first < 0 || count <= 0 || count > INT32_MAX / SectorSize) return 0;
  const uint32_t bytes = static_cast<uint32_t>(count * SectorSize);
  if (DiskMode) {
    // The old 16-bit disk form cannot address a run past sector 65535.
    if (platform::DosMajorVersion() < 4) return 0;
    return platform::AbsoluteDiskReadRun(DriveNumber, first, count, buffer);
  }
  uint32_t got = 0;
  platform::DosReadAt(TargetFile, first * SectorSize, buffer, bytes, got);
  // Whatever arrived before an error or the end of the file is the file's.
  return static_cast<int64_t>(got / SectorSize);
}

int ReadLoneSector(int64_t sector, uint8_t* buffer) {
  if (sector < 0) return -1;
  if (DiskMode)
    return platform::AbsoluteDiskReadRun(DriveNumber, sector, 1, buffer) ? SectorSize : -1;
  uint32_t got = 0;
  const uint16_t code =
      platform::DosReadAt(TargetFile, sector * SectorSize, buffer, SectorSize, got);
  if (code != platform::dos::Ok && code != platform::dos::ShortRead) return -1;
  return static_cast<int>(got);
}

}  // namespace sectors
