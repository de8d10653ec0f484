// The partition table of a disk, by libblkid: its type, its partitions and
// the sectors the tables themselves take.
#pragma once

#include "disklayout/disk_reader.h"
#include "disklayout/layout_types.h"

namespace disklayout {

PartitionMap ProbePartitionMap(const DiskReader& reader);

// The partition a sector lies in (a logical one before the extended one
// around it), or nullptr.
const Partition* PartitionAt(const PartitionMap& map, int64_t sector);

}  // namespace disklayout
