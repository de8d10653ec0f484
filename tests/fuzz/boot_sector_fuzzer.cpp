// The boot-sector reader on any 512 bytes and any device size: the total it
// gives is the BIOS parameter block's when that can be right, never more
// than a device of known size holds, and never 0 for such a device.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sectors/boot_sector.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  uint64_t real = 0;
  std::memcpy(&real, data, 8);
  const bool extended = data[8] & 1;
  // Small devices are the interesting ones: the total then often exceeds them.
  if (data[8] & 2) real %= 1u << 24;
  uint8_t sector[512] = {};
  std::memcpy(sector, data + 9, size - 9 < 512 ? size - 9 : 512);
  const uint64_t total = sectors::UsableSectorTotal(sector, extended, real);
  const uint64_t bpb16 = sector[19] | (sector[20] << 8);
  const uint64_t bpb32 = sector[32] | (sector[33] << 8) | (sector[34] << 16) |
                         (static_cast<uint64_t>(sector[35]) << 24);
  const uint64_t stated = bpb16 != 0 || !extended ? bpb16 : bpb32;
  const bool counts512 = (sector[11] | (sector[12] << 8)) == 512;
  if (real > 0) {
    FUZZ_CHECK(total >= 1 && total <= real, "a total the device cannot hold");
    if (stated != 0 && stated <= real && counts512)
      FUZZ_CHECK(total == stated, "a total that could be right was not taken");
  } else {
    FUZZ_CHECK(total == stated, "without the device's size, the stated total is all there is");
  }
  return 0;
}
