// The layout probes on sectors 0-63 of any bytes: libblkid's partition and
// file-system probes, the Sleuth Kit's structures and its walk of the files
// (where built with it). Every answer must be about the sector asked, inside
// the disk, and every hint short enough for its cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "disklayout/disk_reader.h"
#include "disklayout/sector_layout.h"
#include "platform/read_only_twin.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

constexpr int64_t Sectors = 64;

void CheckSector(int64_t s) {
  const disklayout::SectorFacts f = disklayout::FactsAbout(s);
  FUZZ_CHECK(f.sector == s, "facts about another sector");
  FUZZ_CHECK(f.hint.size() <= disklayout::HintLength, "a hint longer than its cells");
  if (f.partition)
    FUZZ_CHECK(f.partition->first <= s && s <= f.partition->last, "a partition not holding it");
  if (f.tableArea)
    FUZZ_CHECK(f.tableArea->first <= s && s <= f.tableArea->last, "a table area not holding it");
  if (f.fileSystem) {
    FUZZ_CHECK(f.fileSystem->first <= s && s <= f.fileSystem->last, "a file system not holding it");
    FUZZ_CHECK(f.fileSystem->last < Sectors, "a file system past the disk's end");
  }
  if (f.region) FUZZ_CHECK(f.region->first <= s && s <= f.region->last, "a region not holding it");
  for (const disklayout::Place& p : disklayout::PlacesFor(f))
    FUZZ_CHECK(p.sector >= 0, "a place before the disk");
  const disklayout::Owner o = disklayout::OwnerAt(f, [](int64_t) { return true; });
  if (o.state == disklayout::OwnerState::Found) {
    FUZZ_CHECK(o.byteFirst >= 0 && o.byteLast == o.byteFirst + 511,
               "a byte range that is no sector");
    FUZZ_CHECK(o.firstSector < Sectors, "a file's first sector past the disk");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An odd length asks for 4096-byte disk sectors.
  const unsigned sectorSize = size % 2 ? 4096 : 512;
  std::vector<uint8_t> disk(Sectors * 512, 0);
  std::memcpy(disk.data(), data, std::min(size, disk.size()));
  disklayout::DiskReader reader;
  if (!disklayout::AdoptReader(reader, platform::MemoryFileOf(disk.data(), disk.size()),
                               sectorSize))
    return 0;
  disklayout::ProbeReader(reader);
  for (int64_t s = 0; s < Sectors; ++s) CheckSector(s);
  disklayout::ResetSectorLayout();
  return 0;
}
