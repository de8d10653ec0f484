// Writing bytes back into a target file or device where they stand: the
// one write that changes what a user opened, so it is complete and on the
// medium before it reports success, and its failure says why.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace platform {

// Why a write did not reach the medium, told apart so that the user hears
// the cause: a DOS result code would fold the last three into one.
enum class WriteFault : uint8_t {
  None,
  WriteProtected,  // opened for reading only, a read-only file system
  AccessDenied,    // no permission (a directory the user may not write)
  DiskFull,
  FileTooLarge,  // past the file-size limit of the process (EFBIG)
  DeviceError,   // the device failed the write or the flush
  PathNotFound,  // a directory on the way is missing, or is no directory
  NameTooLong,   // a name longer than the system takes (ENAMETOOLONG)
  // The program's own file (a journal, a recovery file) was removed,
  // replaced or cut by another program since it was last written.
  ChangedByOthers,
};

WriteFault WriteFaultFromErrno(int error);

// The cause in the words of the program's messages ("Disk full").
std::string WriteFaultText(WriteFault fault);

// Writes all `count` bytes at byte `position` (the file position is left
// alone), then flushes them with fdatasync: a flush that fails is a failed
// write, since the bytes may never reach the medium. Never extends a file:
// that is the caller's check against the file's present size.
WriteFault WriteInPlace(FileHandle handle, int64_t position, const uint8_t* bytes, uint32_t count);

// The same without the flush, for a batch of writes that counts only after
// one FlushInPlace; a write cut short still leaves its bytes as they were.
WriteFault WriteInPlaceUnflushed(FileHandle handle, int64_t position, const uint8_t* bytes,
                                 uint32_t count);

// Puts the writes made so far on the medium (fdatasync); a failed flush is
// a failed write.
WriteFault FlushInPlace(FileHandle handle);

}  // namespace platform
