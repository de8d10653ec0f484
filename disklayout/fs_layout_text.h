// The Sleuth Kit's account of a file system's layout (the text its fsstat
// tool prints: "* FAT 0: 4 - 35", "Inode Table: 192 - 681" under
// "Group: 1:") read back as regions. Ranges are blocks of the file system.
#pragma once

#include <string>

#include "disklayout/layout_types.h"

namespace disklayout {

// Adds to fs.regions the structures named in `text`, in sectors from
// fs.first (blocks of fs.blockSectors sectors), each cut to fs.last; lines
// it does not know, ranges that are no structure (the data area) and
// ranges past the file system are left out.
void AddLayoutRegions(const std::string& text, FileSystem& fs);

}  // namespace disklayout
