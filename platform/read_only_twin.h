// Second descriptors for readers that must not share the target's own:
// libraries that move the file position or probe the device with their own
// calls get a read-only descriptor of the same open file, so nothing they
// do can write to it or disturb the editor's reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos_files.h"

namespace platform {

// A read-only descriptor of the file that `handle` is open on (the same
// file even when its name was replaced since), with a position of its own.
// NoFile when it cannot be had, or when it is no regular file or block
// device. The caller closes it with DosClose.
FileHandle OpenReadOnlyTwin(FileHandle handle);

// The bytes held in an anonymous file in memory, read-only for whoever
// reads it (the fuzz targets probe bytes as if they were a disk). NoFile
// when it cannot be made. The caller closes it with DosClose.
FileHandle MemoryFileOf(const uint8_t* bytes, size_t count);

// The size in bytes of an open file or block device, or -1.
int64_t SizeOfHandle(FileHandle handle);

}  // namespace platform
