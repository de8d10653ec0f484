#include "platform/in_place_write.h"

#include <errno.h>
#include <unistd.h>

#include "platform/posix_io.h"
#include "platform/target_reads.h"

namespace platform {

WriteFault WriteFaultFromErrno(int error) {
  switch (error) {
    case 0:
      return WriteFault::None;
    case EBADF:  // a descriptor opened for reading only
    case EROFS:
      return WriteFault::WriteProtected;
    case EACCES:
    case EPERM:
      return WriteFault::AccessDenied;
    case ENOSPC:
    case EDQUOT:
      return WriteFault::DiskFull;
    case EFBIG:
      return WriteFault::FileTooLarge;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return WriteFault::PathNotFound;
    case ENAMETOOLONG:
      return WriteFault::NameTooLong;
    default:
      return WriteFault::DeviceError;
  }
}

std::string WriteFaultText(WriteFault fault) {
  switch (fault) {
    case WriteFault::None:
      return "";
    case WriteFault::WriteProtected:
      return "Disk write-protected";
    case WriteFault::AccessDenied:
      return "Access denied";
    case WriteFault::DiskFull:
      return "Disk full";
    case WriteFault::FileTooLarge:
      return "File too large";
    case WriteFault::PathNotFound:
      return "Path not found";
    case WriteFault::NameTooLong:
      return "Name too long";
    case WriteFault::ChangedByOthers:
      return "Removed or changed by another program";
    case WriteFault::DeviceError:
      break;
  }
  return "Disk write error";
}

WriteFault WriteInPlaceUnflushed(FileHandle handle, int64_t position, const uint8_t* bytes,
                                 uint32_t count) {
  if (handle < 0 || position < 0) return WriteFault::DeviceError;
  IgnoreWriteKillingSignals();
  int error = PlannedWriteFault(position, count);
  if (error == 0) error = WriteFullyOrPutBack(handle, bytes, count, static_cast<off_t>(position));
  return WriteFaultFromErrno(error);
}

WriteFault FlushInPlace(FileHandle handle) {
  // A loop device over a full file system takes the pwrite and fails the
  // flush with EIO: only the flush tells whether the bytes are on the medium.
  // EINVAL: a file that cannot be synchronised at all, as the drives treat it.
  if (fdatasync(handle) != 0 && errno != EINVAL) return WriteFaultFromErrno(errno);
  return WriteFault::None;
}

WriteFault WriteInPlace(FileHandle handle, int64_t position, const uint8_t* bytes, uint32_t count) {
  WriteFault fault = WriteInPlaceUnflushed(handle, position, bytes, count);
  return fault == WriteFault::None ? FlushInPlace(handle) : fault;
}

}  // namespace platform
