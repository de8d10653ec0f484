// Writing many sectors of the target in one go, for work that changes them
// without asking about each (a global replacement): the journal records of
// the whole batch are appended and flushed first, then each sector is
// written with one write, then the target is flushed once. The journal's
// promise holds as for a single write: no sector of a batch is written
// before the records of all of them are on the medium.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sectors/sector_source.h"

namespace edit {

// One sector of a batch: what the target held there when it was read and
// what is to be written over it, `count` bytes (ValidBytes of a file, all
// 512 of a drive).
struct SectorChange {
  int64_t sector = 0;
  uint32_t count = 0;
  std::array<uint8_t, sectors::SectorSize> before{};
  std::array<uint8_t, sectors::SectorSize> after{};
};

// Writes the changes in their order, asking nothing, and returns how many
// of them are on the medium. Fewer than all: the one after those failed
// and the user was told why (the failure box, as WriteSector shows it); it
// is left as it was and nothing after it is written. When the closing
// flush fails, none counts as written. Each write is told to the write
// observer as WriteSector tells it.
size_t WriteSectorBatch(const std::vector<SectorChange>& changes);

}  // namespace edit
