// Reads of a target's bytes that tell an unreadable sector from a drive
// that is gone. A block device is read through a second descriptor opened
// with O_DIRECT, into a buffer aligned to its logical block: a buffered read
// goes through the page cache, where one bad 512-byte sector fails its whole
// 4 KiB page (good neighbours with it) and a slow one is reached twice (the
// readahead, then the page). Files and images keep buffered reads: they have
// no media errors, and some file systems (tmpfs) refuse O_DIRECT. Writes do
// not come here; they stay buffered on the target's own descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos_files.h"

namespace platform {

// What a failed read means for the sector it reached.
enum class ReadFault : uint8_t {
  None,
  Unreadable,  // the medium: EIO, ENODATA, ETIMEDOUT, ENOLINK, EREMOTEIO, EILSEQ
  DriveGone,   // the device: ENODEV, ENXIO, ENOMEDIUM
  Other,       // anything else (a bad handle, an alignment the device refuses)
};
ReadFault ReadFaultFromErrno(int error);

// Opens the direct-read descriptor beside a target's descriptor when it is
// a block device that accepts O_DIRECT; otherwise nothing changes and its
// reads stay buffered. CloseDirectReads lets it go (any handle; idempotent).
void OpenDirectReads(FileHandle handle);
void CloseDirectReads(FileHandle handle);

// Whether reads of the handle go direct, and the logical block size of its
// device (BLKSSZGET; 512 for files, images and devices that do not tell).
bool ReadsDirect(FileHandle handle);
int LogicalBlockSize(FileHandle handle);

// Reads `count` bytes at `position` (the file position is left alone):
// direct for a device opened so (the aligned blocks around them, then the
// bytes wanted), else buffered. `got` counts the leading bytes that arrived
// before the end of the data or a failure; the answer is 0 or the errno of
// the failure. A host's fault plan (HeadlessHost) is consulted first.
int ReadTargetAt(FileHandle handle, int64_t position, uint8_t* buffer, size_t count, size_t& got);

// The host's planned write fault for the bytes at position .. + count, as
// an errno (0: none planned); the writers ask before they write.
int PlannedWriteFault(int64_t position, size_t count);

}  // namespace platform
