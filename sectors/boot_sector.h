// The size of a drive as its boot sector states it, checked against the
// size of the device or image that holds it.
#pragma once

#include <cstdint>

namespace sectors {

// The number of sectors of a drive whose sector 0 is bootSector. The BIOS
// parameter block's 16-bit total (bytes 19-20), or when that is 0 and the
// 32-bit form is in use, its 32-bit total (bytes 32-35). A total that cannot
// be right (0, larger than the device, or counted in sectors other than 512
// bytes, as on a disk whose sector 0 is no FAT boot sector) gives way to
// the device's real size when that is known (realSectors > 0).
uint64_t UsableSectorTotal(const uint8_t* bootSector, bool extendedForm, uint64_t realSectors);

}  // namespace sectors
