/*
 * Decodes the size fields byte by byte, whatever the host's byte order or alignment, and settles
 * on one sector total.
 */
#include "sectors/boot_sector.h"

namespace sectors {
namespace {

uint32_t LittleEndian(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  // Highest byte first: 40 0B gives 0x0B, then 0x0B40 = 2880.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

}  // namespace

uint64_t UsableSectorTotal(const uint8_t* bootSector, bool extendedForm, uint64_t realSectors) {
  uint64_t total = LittleEndian(bootSector + 19, 2);
  if (total == 0 && extendedForm) total = LittleEndian(bootSector + 32, 4);
  bool counts512 = LittleEndian(bootSector + 11, 2) == 512;
  bool fits = realSectors == 0 || total <= realSectors;
  if (realSectors > 0 && (total == 0 || !fits || !counts512)) return realSectors;
  // With realSectors 0 the stated total is returned unchecked, even when it is 0.
  return total;
}

}  // namespace sectors
