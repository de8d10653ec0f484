// A file system's own structures, by The Sleuth Kit (libtsk): where its
// boot sector, FATs, root directory, superblocks, group descriptors, inode
// tables and MFT lie, whether a block is allocated, and which file holds a
// sector. Built without the library, every answer says it is missing.
#pragma once

#include <cstdint>
#include <functional>

#include "disklayout/disk_reader.h"
#include "disklayout/layout_types.h"

namespace disklayout {

// Whether the program was built with the Sleuth Kit.
bool HaveStructureLibrary();

// Opens fs (found by libblkid between fs.first and fs.last) with the
// library and fills its regions, blockSectors and structuresKnown; a file
// system the library cannot open gets `problem`. The reader must outlive
// every later call about fs.
void OpenStructures(const DiskReader& reader, FileSystem& fs);

// Whether the block holding `sector` is allocated.
Allocation AllocationAt(const FileSystem& fs, int64_t sector);

// The file that holds `sector`. The first call for a file system walks its
// directories once (goOn is called now and then with the number of files
// seen, and stops the walk by returning false); later calls look up what
// that walk kept.
Owner OwnerOf(const FileSystem& fs, int64_t sector, const std::function<bool(int64_t)>& goOn);

// Whether a walk for fs has been kept, so an owner comes without one.
bool OwnersKnown(const FileSystem& fs);

// Lets go of everything the library holds for fs, or for every file system.
void CloseStructures(FileSystem& fs);
void CloseAllStructures();

}  // namespace disklayout
