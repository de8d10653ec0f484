// Where a GPT's two headers and two entry arrays lie. libblkid finds and
// checks the table but tells only the header it used; the other header and
// both entry arrays are named by the header's own location fields.
#pragma once

#include <cstdint>

#include "disklayout/disk_reader.h"
#include "disklayout/layout_types.h"

namespace disklayout {

// Adds the protective MBR, the header at `headerByte` (the one libblkid
// took), its entry array, and the other header and its array where that
// header says they are and they hold a header; a damaged primary is told
// in map.problem.
void AddGptAreas(const DiskReader& reader, int64_t headerByte, PartitionMap& map);

}  // namespace disklayout
