// Which file system starts at a sector, by libblkid's superblock probes:
// its type, version and label.
#pragma once

#include "disklayout/disk_reader.h"
#include "disklayout/layout_types.h"

namespace disklayout {

// Probes the sectors first .. last; type stays empty when no file system
// is found there (or a damaged one), and `problem` says so.
FileSystem ProbeFileSystem(const DiskReader& reader, int64_t first, int64_t last);

}  // namespace disklayout
